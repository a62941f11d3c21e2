/*
 * Checks that a money counter, stepped once a frame, lands exactly on its target in about the same
 * time at frame rates from one frame in two seconds up to 100,000 a second. A count runs at a fast
 * rate until 100 units remain and at a slow rate from there, and the fraction a step cannot show
 * is carried into the next one. The parameterised counts test whole runs; the tests after them pin
 * single steps and the choice of the start value.
 */
#include "client/table/pot/money_ticker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace holdem::table {
namespace {

// One run of the counter: its start and end, its two speeds in units a second, how a fractional
// step becomes whole, and how many frames a second step it.
struct Count {
    std::int64_t from;
    std::int64_t to;
    TickerRates rates;
    StepRounding rounding;
    double fps;
};

// Seconds a count ideally takes: the units above the last 100 at the fast rate, the rest slow.
double ideal_seconds(const Count& count) {
    // From 800 to 1000 at money_rates (3000 fast, 2000 slow) the result is 100 / 3000 + 100 / 2000
    // = 0.083 seconds, which is five frames at 60 fps.
    const double units = static_cast<double>(count.to - count.from);
    const double fast = std::max(0.0, units - slow_span);
    return fast / count.rates.fast + std::min(units, double(slow_span)) / count.rates.slow;
}

class TickerAtAnyFrameRate : public ::testing::TestWithParam<Count> {};

TEST_P(TickerAtAnyFrameRate, EndsExactlyAtItsSpeedWithoutPassingTheTarget) {
    const Count count = GetParam();
    const double frame = 1.0 / count.fps;
    MoneyTicker ticker(count.from, count.to, count.rates, count.rounding);
    int frames = 0;
    std::int64_t counted = 0;
    // The cap makes a counter that stops advancing fail instead of looping forever. At 10,000 fps
    // a fast frame is worth 0.3 units, so a counter that dropped its fractions would stay at its
    // start.
    while (!ticker.done() && frames < 1'000'000) {
        const std::int64_t step = ticker.step(frame);
        ASSERT_GE(step, 0);
        counted += step;
        ASSERT_LE(ticker.value(), count.to) << "frame " << frames;
        ++frames;
    }
    EXPECT_EQ(ticker.value(), count.to);
    EXPECT_EQ(counted, count.to - count.from);
    // Within a frame of the ideal time, plus a unit's rounding at the slow rate.
    EXPECT_NEAR(frames * frame, ideal_seconds(count), frame + 1.0 / count.rates.slow)
        << frames << " frames at " << count.fps << " fps";
    EXPECT_EQ(ticker.step(frame), 0) << "a finished count stays put";
}

INSTANTIATE_TEST_SUITE_P(Counts, TickerAtAnyFrameRate,
                         ::testing::Values(Count{800, 1000, money_rates, StepRounding::Nearest, 60},
                                           Count{800, 1000, money_rates, StepRounding::Nearest, 10000},
                                           Count{800, 1000, money_rates, StepRounding::Nearest, 2500},
                                           Count{800, 1000, money_rates, StepRounding::Nearest, 144},
                                           Count{800, 1000, money_rates, StepRounding::Nearest, 7},
                                           Count{800, 1000, money_rates, StepRounding::Nearest, 1},
                                           Count{0, 150, action_rates, StepRounding::Nearest, 60},
                                           Count{0, 150, action_rates, StepRounding::Nearest, 20000},
                                           Count{0, 37, money_rates, StepRounding::Nearest, 3000},
                                           Count{1050, 1250, money_rates, StepRounding::Down, 60},
                                           Count{1050, 1250, money_rates, StepRounding::Down, 10000},
                                           Count{1050, 1250, money_rates, StepRounding::Down, 0.5},
                                           Count{0, 1, money_rates, StepRounding::Down, 100000}));

// The slow frames are worth 33.33 units: 33 leaves 0.33 over, the next 33.67 rounds up to 34 and
// leaves -0.33, and the last comes to 33 exactly.
TEST(MoneyTicker, AtSixtyFramesASecondTheSeatsCountFiftyThenThirtyThreeOrFour) {
    MoneyTicker ticker(800, 1000, money_rates, StepRounding::Nearest);
    std::vector<std::int64_t> steps;
    while (!ticker.done())
        steps.push_back(ticker.step(1.0 / 60));
    EXPECT_EQ(steps, (std::vector<std::int64_t>{50, 50, 33, 34, 33}));
}

TEST(MoneyTicker, ThePotKeepsTheWholePartAndCarriesTheRest) {
    MoneyTicker ticker(0, 100, money_rates, StepRounding::Down);
    EXPECT_EQ(ticker.step(1.0 / 30), 66) << "2000 / 30 = 66.67";
    EXPECT_EQ(ticker.step(1.0 / 30), 34) << "the carried 0.67 makes the next frame's 67.33 reach the end";
}

TEST(MoneyTicker, NoTimeCountsNothing) {
    MoneyTicker ticker(0, 100, money_rates, StepRounding::Nearest);
    EXPECT_EQ(ticker.step(0), 0);
    EXPECT_EQ(ticker.step(-1), 0);
    EXPECT_EQ(ticker.value(), 0);
}

// An amount above 200 starts 200 below its end, which bounds how long a count lasts; smaller
// amounts start at 0, not below it.
TEST(MoneyTicker, OnlyTheLast200UnitsAreCounted) {
    EXPECT_EQ(ticker_start(150), 0);
    EXPECT_EQ(ticker_start(199), 0);
    EXPECT_EQ(ticker_start(200), 0);
    EXPECT_EQ(ticker_start(1000), 800);
}

} // namespace
} // namespace holdem::table
