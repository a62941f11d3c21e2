/*
 * Converts between offset text and minutes east of UTC, and writes Unix times as local text. Local
 * time is made by shifting the Unix time by the offset and formatting the result as if it were
 * UTC, so the offset itself must be appended separately where it is wanted.
 */
#include "server/util/time_zone.h"

#include "server/util/utc_text.h"

#include <charconv>
#include <cstdlib>

namespace holdem::server {

namespace {

constexpr int earliest_offset_minutes = -12 * 60;
constexpr int latest_offset_minutes = 14 * 60;

std::optional<int> two_digits(std::string_view text) {
    if (text.size() != 2)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + 2, value);
    // Both characters must be consumed: "9x" parses as 9 but ends one character early and is
    // refused.
    if (error != std::errc() || end != text.data() + 2)
        return std::nullopt;
    return value;
}

std::int64_t shifted(std::int64_t unix_seconds, UtcOffset offset) {
    // Widened to 64 bits before the multiplication, so the seconds are not computed in int.
    return unix_seconds + std::int64_t{offset.minutes} * 60;
}

} // namespace

std::optional<UtcOffset> parse_utc_offset(std::string_view text) {
    if (text == "Z")
        return UtcOffset{};
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        return std::nullopt;
    const auto hours = two_digits(text.substr(1, 2));
    const auto minutes = two_digits(text.substr(4, 2));
    if (!hours || !minutes || *minutes >= 60)
        return std::nullopt;
    // The sign applies to hours and minutes together: "-05:30" becomes -(5 * 60 + 30) = -330.
    const int total = (text[0] == '-' ? -1 : 1) * (*hours * 60 + *minutes);
    // The limit is on the total, not the hours alone: "+14:00" is 840 and passes, "+14:01" is 841
    // and does not.
    if (total < earliest_offset_minutes || total > latest_offset_minutes)
        return std::nullopt;
    return UtcOffset{total};
}

std::string utc_offset_text(UtcOffset offset) {
    const int magnitude = std::abs(offset.minutes);
    std::string text(1, offset.minutes < 0 ? '-' : '+');
    // Works on the magnitude, as the sign is already written: -330 splits into 5 and 30 and gives
    // "-05:30". The colon is added only before the second part, when text holds more than the
    // sign.
    for (int part : {magnitude / 60, magnitude % 60}) {
        if (text.size() > 1)
            text += ':';
        text += static_cast<char>('0' + part / 10);
        text += static_cast<char>('0' + part % 10);
    }
    return text;
}

std::string local_text(std::int64_t unix_seconds, UtcOffset offset, const char* format) {
    return utc_text(shifted(unix_seconds, offset), format);
}

std::string iso8601_text(std::int64_t unix_seconds, UtcOffset offset) {
    return local_text(unix_seconds, offset, "%Y-%m-%dT%H:%M:%S") + utc_offset_text(offset);
}

std::string local_day_text(std::int64_t unix_seconds, UtcOffset offset) {
    return local_text(unix_seconds, offset, "%Y-%m-%d");
}

} // namespace holdem::server
