/*
 * Turns frame times into whole units of a count, carrying the fraction from one step to the next.
 */
#include "client/table/pot/money_ticker.h"

#include <cmath>

namespace holdem::table {

std::int64_t ticker_start(std::int64_t amount) {
    return amount < ticker_span ? 0 : amount - ticker_span;
}

MoneyTicker::MoneyTicker(std::int64_t from, std::int64_t to, TickerRates rates, StepRounding rounding)
    : m_value(from), m_to(to), m_rates(rates), m_rounding(rounding) {}

std::int64_t MoneyTicker::step(double seconds) {
    if (done())
        return 0;
    const std::int64_t remaining = m_to - m_value;
    const double rate = remaining > slow_span ? m_rates.fast : m_rates.slow;
    const double exact = m_carry + (seconds > 0 ? rate * seconds : 0.0);
    // std::nearbyint rounds halves to even in the default rounding mode.
    const double whole = m_rounding == StepRounding::Nearest ? std::nearbyint(exact) : std::floor(exact);
    // The negated test also ends the count when the step is NaN. With 24 left and a step of 32, it
    // returns 24 and lands on the target.
    if (!(whole < static_cast<double>(remaining))) {
        m_carry = 0;
        m_value = m_to;
        return remaining;
    }
    // Rounding to nearest can leave a negative carry: 33.6 counts 34 and carries -0.4.
    m_carry = exact - whole;
    const auto counted = static_cast<std::int64_t>(whole);
    m_value += counted;
    return counted;
}

} // namespace holdem::table
