/*
 * Stateless arithmetic on bet amounts. The minimum from min_bet_value feeds bet_bounds, and the
 * resulting range limits the slider and sizes the quick-set choices. quick_set_amount returns raw
 * amounts that may lie outside the range, so its caller must pass them on through slider_amount.
 */
#include "client/table/betting/bet_amounts.h"

#include "client/core/util/money_text.h"

#include <algorithm>
#include <cmath>

namespace holdem::table {

BetBounds bet_bounds(double MAX, std::int64_t max_bet, std::int64_t min_bet) {
    std::int64_t upper = std::max<std::int64_t>(max_bet, 0);
    // MAX below upper converts exactly: both are whole amounts far below 2^53.
    if (MAX >= 0 && MAX < static_cast<double>(upper))
        upper = static_cast<std::int64_t>(std::floor(MAX));
    // With both values at least 0, upper - min_bet below cannot overflow. For an upper of 50,000,
    // a minimum of 10,000 gives lower 20,000, while 30,000 gives 50,000.
    min_bet = std::max<std::int64_t>(min_bet, 0);
    // min(upper, 2 x min_bet) without doubling a large minimum past the int64 range.
    const std::int64_t lower = min_bet >= upper - min_bet ? upper : 2 * min_bet;
    return {lower, upper};
}

std::int64_t min_bet_value(int player_index, std::int64_t user_betchip, std::int64_t top_money,
                           std::int64_t room_blind) {
    if (player_index == -99 && user_betchip != 0)
        return room_blind;
    if (top_money < 1)
        return room_blind / 2;
    return top_money;
}

std::int64_t slider_amount(double slider_value, BetBounds bounds) {
    // NaN fails every comparison, so without its own test it would reach the integer cast, whose
    // result is then undefined.
    if (std::isnan(slider_value) || slider_value <= static_cast<double>(bounds.lower))
        return bounds.lower;
    if (slider_value >= static_cast<double>(bounds.upper))
        return bounds.upper;
    const auto value = static_cast<std::int64_t>(std::floor(slider_value));
    // 12,345 becomes 12,000, but with a lower of 12,300 the result is 12,300.
    return std::max(value - value % 1000, bounds.lower);
}

std::int64_t slider_step(std::int64_t room_blind) {
    constexpr std::int64_t unit = 1000;
    if (room_blind <= unit)
        return unit;
    // A blind of 1,500 gives 2,499 / 1,000 = 2 units, so 2,000. Testing the cap first keeps the
    // addition from overflowing.
    return room_blind >= bet_cap ? bet_cap : (room_blind + unit - 1) / unit * unit;
}

std::string slider_amount_text(std::int64_t amount) {
    if (amount < 10'000)
        return core::N0(amount);
    std::string last_four = std::to_string(amount % 10'000);
    last_four.insert(0, 4 - last_four.size(), '0');
    return std::to_string(amount / 10'000) + "만 " + last_four;
}

int chip_stacks_shown(std::int64_t amount, std::int64_t upper, int count) {
    if (upper <= 0 || amount <= 0 || count <= 0)
        return 0;
    const double share = static_cast<double>(amount) / static_cast<double>(upper);
    // Rounding up gives even the smallest positive amount one stack; the clamp holds an amount
    // above upper to count.
    return std::clamp(static_cast<int>(std::ceil(share * count)), 0, count);
}

std::int64_t quick_set_amount(int which, BetBounds bounds, std::int64_t pot, std::int64_t room_blind) {
    switch (which) {
    case 1:
        return bounds.lower + pot;
    case 2:
        return bounds.lower + 3 * room_blind;
    case 3:
        return bounds.lower + 2 * room_blind;
    case 4:
        return pot / 2;
    case 5:
        return pot / 3;
    default:
        return bounds.upper;
    }
}

} // namespace holdem::table
