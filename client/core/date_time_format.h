#pragma once

#include <string>
#include <string_view>

namespace holdem::core {

// A broken-down local date and time.
struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int weekday = 4; // 0 Sunday .. 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Formats with the custom pattern letters the screens use: yyyy, yy, MM, M, dd, d, ddd (day
// name, abbreviated), dddd (day name), HH, H, hh, h, mm, m, ss, s, tt (AM/PM); text inside
// single quotes and any other character is copied. Day names follow the locale tag's language
// (Korean and Chinese have their own; everything else is English).
std::string format_date_time(const LocalDateTime& moment, std::string_view pattern, std::string_view locale);

} // namespace holdem::core
