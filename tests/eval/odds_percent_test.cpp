/*
 * Checks how a percentage is worked out from wins, ties and boards, and how it is turned into text
 * with one decimal.
 */
#include "eval/odds_percent.h"

#include <gtest/gtest.h>

namespace holdem::eval {
namespace {

TEST(OddsPercent, FormatsOneDecimalRoundingHalfAwayFromZero) {
    struct Case {
        double percent;
        const char* text;
    };
    // 47.25 and -1.25 sit exactly on a half and move away from zero. -0.04 rounds to zero and must
    // lose its minus sign.
    const Case cases[] = {
        {0, "0.0 %"},      {100, "100.0 %"},      {50, "50.0 %"},        {47.25, "47.3 %"},
        {47.24, "47.2 %"}, {0.05, "0.1 %"},       {50.05, "50.1 %"},     {99.95, "100.0 %"},
        {9.96, "10.0 %"},  {33.333333, "33.3 %"}, {66.666667, "66.7 %"}, {0.04999, "0.0 %"},
        {-0.04, "0.0 %"},  {-1.25, "-1.3 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(format_odds_percent(c.percent), c.text);
    }
}

TEST(OddsPercent, CountsATieAsHalf) {
    EXPECT_DOUBLE_EQ(odds_percent(1, 0, 1), 100.0);
    EXPECT_DOUBLE_EQ(odds_percent(0, 1, 1), 50.0);
    // One win and two halves over four boards: (1 + 2 * 0.5) / 4 = 50 percent.
    EXPECT_DOUBLE_EQ(odds_percent(1, 2, 4), 50.0);
}

} // namespace
} // namespace holdem::eval
