#pragma once

#include <cstdint>

namespace holdem::table {

// Units a second while more than `slow_span` remain, and for the rest.
struct TickerRates {
    double fast = 0;
    double slow = 0;
};

// The seats' and the pot's counters; an opponent's action counts slower.
inline constexpr TickerRates money_rates{3000, 2000};
inline constexpr TickerRates action_rates{2000, 1000};
inline constexpr std::int64_t ticker_span = 200;
inline constexpr std::int64_t slow_span = 100;

// How a frame's share of the rate becomes whole units: the seats round to the nearest (halves to
// even), the pot counter keeps the whole part.
enum class StepRounding { Nearest, Down };

// Where a count of an amount starts: only its last 200 units are counted, all of a smaller one.
std::int64_t ticker_start(std::int64_t amount);

// Counts from a start up to a target at the rates' speed. The part of rate × frame time that does
// not make a whole unit is carried to the next frame, so the count keeps its speed and ends at
// any frame rate; no step passes the target.
class MoneyTicker {
public:
    MoneyTicker(std::int64_t from, std::int64_t to, TickerRates rates, StepRounding rounding);

    // Advances by one frame of `seconds` and returns the units counted in it.
    std::int64_t step(double seconds);
    std::int64_t value() const { return m_value; }
    std::int64_t target() const { return m_to; }
    bool done() const { return m_value >= m_to; }

private:
    std::int64_t m_value;
    std::int64_t m_to;
    TickerRates m_rates;
    StepRounding m_rounding;
    double m_carry = 0;
};

} // namespace holdem::table
