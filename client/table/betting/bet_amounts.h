#pragma once

#include <cstdint>
#include <string>

namespace holdem::table {

// The table's cap on one bet: the panel never proposes more.
constexpr std::int64_t bet_cap = 50'000'000;

// The amounts a bet panel may propose, the same for the slider, the keypad and the quick-set
// buttons.
struct BetBounds {
    std::int64_t lower = 0;
    std::int64_t upper = 0;
    friend bool operator==(const BetBounds&, const BetBounds&) = default;
};

// upper = min(MAX, the panel's maximum), lower = min(upper, 2 x the panel's minimum). A negative
// (unset) or NaN MAX limits nothing: it must not drive both bounds, and the bet, below zero. Neither
// bound is ever negative.
BetBounds bet_bounds(double MAX, std::int64_t max_bet, std::int64_t min_bet);

// The panel's minimum as a betting event sets it: the big blind at a street's first turn that
// names a commitment ("PlayerIndex" -99 with "user_betchip" non-zero), else the street's top, or
// half the big blind while nothing is bet.
std::int64_t min_bet_value(int player_index, std::int64_t user_betchip, std::int64_t top_money,
                           std::int64_t room_blind);

// A slider position as an amount: clamped into the bounds, and between them rounded down to a
// multiple of 1,000 (but never below lower).
std::int64_t slider_amount(double slider_value, BetBounds bounds);

// One step of the slider for the arrow keys and the wheel: the big blind, rounded up to the
// slider's multiple of 1,000 so that a step always survives slider_amount's rounding.
std::int64_t slider_step(std::int64_t room_blind);

// The slider's amount label: above four digits "{0}만 {1}" with the last four digits kept whole
// (1,200,005 -> "120만 0005"), else grouped by thousands.
std::string slider_amount_text(std::int64_t amount);

// How many of `count` chip stacks an amount shows: ceil(amount / upper x count), none when upper
// is 0.
int chip_stacks_shown(std::int64_t amount, std::int64_t upper, int count);

// The quick-set buttons' amounts before the slider's rules apply: 1 lower + pot, 2 lower + 3 big
// blinds, 3 lower + 2 big blinds, 4 half the pot, 5 a third of the pot, any other upper.
std::int64_t quick_set_amount(int which, BetBounds bounds, std::int64_t pot, std::int64_t room_blind);

} // namespace holdem::table
