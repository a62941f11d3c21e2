/*
 * Checks the offset and time text helpers and the UTF-8 code point counter as plain functions,
 * mostly from tables of input and expected result. An empty optional in a table means the input
 * must be refused, so accepted and refused forms run through the same loop.
 */
#include "server/util/time_zone.h"
#include "server/util/utf8_text.h"

#include <gtest/gtest.h>

namespace holdem::server {
namespace {

TEST(TimeZone, OffsetsFromUtcOnly) {
    const struct {
        const char* text;
        std::optional<int> minutes;
    } cases[] = {
        {"+09:00", 540},  {"-05:30", -330}, {"+00:00", 0},  {"Z", 0},      {"+14:00", 840},
        {"-12:00", -720}, {"+14:01", {}},   {"-12:30", {}}, {"+9:00", {}}, {"09:00", {}},
        {"+09:60", {}},   {"+0a:00", {}},   {"", {}},       {"UTC", {}},   {"+09:00 ", {}},
    };
    for (const auto& c : cases) {
        const auto offset = parse_utc_offset(c.text);
        EXPECT_EQ(offset ? std::optional(offset->minutes) : std::nullopt, c.minutes) << c.text;
        // "Z" parses to offset 0 just as "+00:00" does, and 0 is written back as "+00:00", so "Z"
        // cannot round-trip.
        if (offset && std::string_view(c.text) != "Z") {
            EXPECT_EQ(utc_offset_text(*offset), c.text);
        }
    }
}

TEST(TimeZone, LocalTextsOfOneMoment) {
    constexpr std::int64_t moment = 1'800'000'000; // 2027-01-15 08:00:00 UTC
    EXPECT_EQ(iso8601_text(moment, {}), "2027-01-15T08:00:00+00:00");
    // Nine hours before 08:00 is 23:00 on the day before, so the date has to change along with the
    // hour.
    EXPECT_EQ(iso8601_text(moment, {-9 * 60}), "2027-01-14T23:00:00-09:00");
    EXPECT_EQ(local_day_text(moment, {}), "2027-01-15");
    EXPECT_EQ(local_day_text(moment, {-9 * 60}), "2027-01-14");
    EXPECT_EQ(local_text(moment, {330}, "%m-%d %H:%M"), "01-15 13:30");
}

TEST(Utf8Text, CountsCodePointsOfWellFormedTextOnly) {
    // The last literal is split because a hex escape takes every hex digit after it: "\xffb" would
    // be one escape.
    const struct {
        std::string text;
        std::optional<std::size_t> code_points;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"가나다", 3},
        {"é中😀", 3},
        {"\xc0\xaf", {}},         // overlong "/"
        {"\xe0\x80\xaf", {}},     // overlong
        {"\xed\xa0\x80", {}},     // a surrogate
        {"\xf4\x90\x80\x80", {}}, // past U+10FFFF
        {"\xe4\xb8", {}},         // cut short
        {"\x80", {}},             // a continuation byte alone
        {"a\xff"
         "b",
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_code_points(c.text), c.code_points) << c.text;
}

} // namespace
} // namespace holdem::server
