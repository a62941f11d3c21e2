#pragma once

#include <cstdint>
#include <string>

namespace holdem::eval {

// A player's share of the pot over every board: a tie counts half.
double odds_percent(std::int64_t wins, std::int64_t ties, std::int64_t totalHands);

// The seat label's text: one decimal, at least one integer digit, half away from zero, then " %"
// ("47.3 %", "0.0 %", "100.0 %"). Decided on the value's first 15 significant digits, as the table
// formats numbers, so 50.05 shows "50.1 %".
std::string format_odds_percent(double percent);

} // namespace holdem::eval
