#include "server/engine/random_source.h"

#include <cassert>
#include <limits>

namespace holdem::server::engine {

std::uint32_t SeededRandom::below(std::uint32_t bound) {
    assert(bound > 0 && "below() needs a positive bound");
    // Reject the top partial range so every value has the same number of preimages.
    const std::uint64_t range = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = range - range % bound;
    std::uint64_t value = m_engine();
    while (value >= limit)
        value = m_engine();
    return static_cast<std::uint32_t>(value % bound);
}

} // namespace holdem::server::engine
