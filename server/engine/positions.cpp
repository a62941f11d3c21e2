#include "server/engine/positions.h"

#include <algorithm>
#include <cassert>

namespace holdem::server::engine {

Positions next_positions(const std::vector<int>& seats, std::optional<int> previous_dealer) {
    assert(seats.size() >= 2 && "positions need two seats");
    std::size_t d = 0;
    if (previous_dealer) {
        const auto after = std::upper_bound(seats.begin(), seats.end(), *previous_dealer);
        d = static_cast<std::size_t>(after - seats.begin()) % seats.size();
    }
    const std::size_t n = seats.size();
    if (n == 2)
        return Positions{seats[d], seats[d], seats[(d + 1) % n]};
    return Positions{seats[d], seats[(d + 1) % n], seats[(d + 2) % n]};
}

} // namespace holdem::server::engine
