// Money in units, buy-in labels and the block period's times.
#include "client/lobby/limit_period.h"
#include "client/lobby/money_units.h"

#include <gtest/gtest.h>

namespace holdem::lobby {
namespace {

// Numbers are cut into groups of ten thousand: 만 is 10000 and 억 is 100000000, and a group of zero
// is left out, as in 100010000. The 천 for thousands appears only below 10000, so 2500 is 2천500 but
// 12345 is 1만2345.
TEST(MoneyUnits, Boundaries) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1천"},
        {2500, "2천500"},
        {10000, "1만"},
        {12345, "1만2345"},
        {99999999, "9999만9999"},
        {100000000, "1억"},
        {100010000, "1억1만"},
        {150000000, "1억5000만"},
        {123456789, "1억2345만6789"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ModifyWithUnit(value), text) << value;
}

// Labels are turned back into amounts, with or without a unit or a thousands comma. The big blind
// is the part after the slash, so a label with no slash or nothing behind it yields no value
// rather than zero.
TEST(MoneyUnits, BuyInListLabels) {
    EXPECT_EQ(parse_buy_in_label("10만"), 100000);
    EXPECT_EQ(parse_buy_in_label("1억"), 100000000);
    EXPECT_EQ(parse_buy_in_label("1,000"), 1000);
    EXPECT_EQ(parse_buy_in_label("ten"), std::nullopt);
    EXPECT_EQ(parse_big_blind_label("1천 / 2천"), 2000);
    EXPECT_EQ(parse_big_blind_label("100만 / 200만"), 2000000);
    EXPECT_EQ(parse_big_blind_label("2천"), std::nullopt);
    EXPECT_EQ(parse_big_blind_label("1천 / "), std::nullopt);
}

TEST(LimitPeriod, UtcTimes) {
    using namespace std::chrono;
    // One day of 86400 seconds plus one second after the epoch.
    EXPECT_EQ(parse_utc_time("1970-01-02 00:00:01"), system_clock::time_point(seconds(86401)));
    // The shape and the calendar are both checked: February 30 does not exist even in a leap year,
    // the separator must be a space, and hour 24 is refused.
    for (const char* bad : {"", "2024-02-30 10:00:00", "2024-03-05T14:30:00", "2024-03-05 24:00:00", "soon"})
        EXPECT_EQ(parse_utc_time(bad), std::nullopt) << bad;
}

} // namespace
} // namespace holdem::lobby
