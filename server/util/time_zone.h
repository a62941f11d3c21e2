#pragma once

// The server's calendar: a fixed offset from UTC (no daylight saving), the setting `time_zone`.
// Attendance days, mail dates and hand times are read in it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::server {

struct UtcOffset {
    int minutes = 0; // east of UTC

    friend bool operator==(UtcOffset, UtcOffset) = default;
};

// "+09:00", "-05:30", "+00:00" or "Z"; offsets from -12:00 to +14:00.
std::optional<UtcOffset> parse_utc_offset(std::string_view text);
// "+09:00", "+00:00".
std::string utc_offset_text(UtcOffset offset);

// A Unix time as the server's local time in a strftime format, e.g. "%m-%d %H:%M".
std::string local_text(std::int64_t unix_seconds, UtcOffset offset, const char* format);
// ISO 8601 with the offset and no space: "2027-01-15T17:00:00+09:00".
std::string iso8601_text(std::int64_t unix_seconds, UtcOffset offset);
// The local calendar day, "2027-01-15"; days in this form sort as they follow each other.
std::string local_day_text(std::int64_t unix_seconds, UtcOffset offset);

} // namespace holdem::server
