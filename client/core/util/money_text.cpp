/*
 * Turns amounts into comma-grouped text. Both N0 overloads end in group_thousands(), which takes
 * integers, so the double overload first rounds and then clamps to the 64-bit range. A small
 * negative such as -0.4 rounds to zero and prints as "0" without a sign.
 */
#include "client/core/util/money_text.h"

#include <cmath>
#include <limits>

namespace holdem::core {

namespace {

std::int64_t to_int64_saturated(double whole) {
    if (std::isnan(whole))
        return 0;
    // Casting a double outside the int64 range is undefined, and 2^63 itself is already outside
    // it, hence >= here.
    if (whole >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (whole <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

} // namespace

std::string group_thousands(std::int64_t value) {
    // Work on the magnitude as unsigned so the most negative value has one too.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0)
        out += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left, this one included, are a multiple of three:
        // 1234567 gets one at i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string N0(std::int64_t value) {
    return group_thousands(value);
}

std::string N0(double value) {
    return group_thousands(to_int64_saturated(std::round(value)));
}

} // namespace holdem::core
