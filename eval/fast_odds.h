#pragma once

#include "eval/odds_calculator.h"

#include <cstdint>
#include <span>

namespace holdem::eval {

// Adds to `counts` (zeroed, sized for every player) the outcome of every board completion, counting
// boards by rank pattern instead of one by one. Returns false, leaving `counts` untouched, for a deal it
// does not take: a card named twice or shared, a pocket without two cards, more than five board cards or
// more players than it is built for.
bool count_by_rank_pattern(std::span<const std::uint64_t> pockets, std::uint64_t board, int board_cards,
                           OddsCounts& counts);

} // namespace holdem::eval
