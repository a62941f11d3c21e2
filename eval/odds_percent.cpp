/*
 * Turns outcome counts into a percentage and its label, rounding on decimal text instead of the
 * binary value.
 */
#include "eval/odds_percent.h"

#include <cmath>
#include <cstdio>

namespace holdem::eval {

double odds_percent(std::int64_t wins, std::int64_t ties, std::int64_t totalHands) {
    // One win and one tie in four boards give 37.5. All-zero counts give NaN, which the formatter
    // shows as "NaN %".
    return (static_cast<double>(ties) * 0.5 + static_cast<double>(wins)) / static_cast<double>(totalHands) *
           100;
}

std::string format_odds_percent(double percent) {
    if (!std::isfinite(percent))
        return "NaN %";
    const bool negative = percent < 0;
    // 12 decimals keep about 15 significant digits for values up to 999.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.12f", std::fabs(percent));
    std::string text(digits);
    const auto dot = text.find('.');
    std::string whole = text.substr(0, dot);
    int tenth = text[dot + 1] - '0';
    // The second decimal decides the rounding. For 99.96 the tenth becomes 10, so the carry turns
    // "99" into "00" and then "100".
    if (text[dot + 2] >= '5' && ++tenth == 10) {
        tenth = 0;
        int i = static_cast<int>(whole.size()) - 1;
        for (; i >= 0 && whole[i] == '9'; --i)
            whole[i] = '0';
        if (i < 0)
            whole.insert(whole.begin(), '1');
        else
            ++whole[i];
    }
    std::string result = whole + "." + static_cast<char>('0' + tenth);
    // A small negative that rounds to zero shows no minus sign.
    if (negative && result != "0.0")
        result.insert(result.begin(), '-');
    return result + " %";
}

} // namespace holdem::eval
