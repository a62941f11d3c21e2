/*
 * Builds the notice that tells a player from when until when play is blocked. The start and end
 * arrive as UTC text, are parsed by parse_utc_time and come back from the device as local day,
 * hour and minute. Those six values and the number of hours then fill the pattern's numbered
 * placeholders. A time that cannot be read does not hold the notice back: it is logged and shown
 * as zeros.
 */
#include "client/lobby/limit_period.h"

#include "client/core/device.h"
#include "client/lobby/lobby_text.h"
#include "common/log.h"

#include <array>
#include <charconv>

namespace holdem::lobby {
namespace {

// Accepts the text only if the number fills it to the end: "05" gives 5, while "5 " and an empty
// text give nothing.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Day, hour and minute in local time; zeros for a time that does not parse.
std::array<std::string, 3> day_hour_minute(const core::Device& device, std::string_view text) {
    const auto moment = parse_utc_time(text);
    if (!moment) {
        log_warning("limit notice: unreadable time \"" + std::string(text) + "\"");
        return {"0", "0", "0"};
    }
    return {device.format_local_time(*moment, "d"), device.format_local_time(*moment, "H"),
            device.format_local_time(*moment, "m")};
}

std::string replace_placeholders(std::string_view pattern, const std::array<std::string, 7>& values) {
    std::string text(pattern);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // Replaces the first occurrence of each mark only. A value whose mark is not in the
        // pattern is left out.
        if (auto at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

} // namespace

std::optional<std::chrono::system_clock::time_point> parse_utc_time(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // The length and separator test above guarantees that these fixed positions lie inside the
    // text.
    const auto year = number(text.substr(0, 4));
    const auto month = number(text.substr(5, 2));
    const auto day = number(text.substr(8, 2));
    const auto hour = number(text.substr(11, 2));
    const auto minute = number(text.substr(14, 2));
    const auto second = number(text.substr(17, 2));
    if (!year || !month || !day || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Catches days that the month does not have, such as 30 February, which the separate fields
    // cannot show.
    if (!date.ok())
        return std::nullopt;
    // sys_days counts in UTC, so the local time zone first comes in when day_hour_minute formats
    // the result.
    return std::chrono::sys_days(date) + std::chrono::hours(*hour) + std::chrono::minutes(*minute) +
           std::chrono::seconds(*second);
}

std::string limit_period_text(const core::Device& device, std::string_view start, std::string_view end,
                              int hours) {
    const auto from = day_hour_minute(device, start);
    const auto to = day_hour_minute(device, end);
    // The order sets the placeholder numbers: {0} to {2} are the start, {3} to {5} the end and {6}
    // the hours.
    return replace_placeholders(lobby_text::play_blocked,
                                {from[0], from[1], from[2], to[0], to[1], to[2], std::to_string(hours)});
}

} // namespace holdem::lobby
