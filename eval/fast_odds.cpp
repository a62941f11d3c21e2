#include "eval/fast_odds.h"

namespace holdem::eval {

bool count_by_rank_pattern(std::span<const std::uint64_t>, std::uint64_t, int, OddsCounts&) {
    return false;
}

} // namespace holdem::eval
