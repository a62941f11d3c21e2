/*
 * Turns a broken-down time into text by walking the pattern one run at a time. A run is one
 * character repeated, and for the pattern letters its length picks the form, such as a plain
 * number, a padded one or a day name. Quoted text is handled before runs are counted, so letters
 * inside it keep no special meaning. The locale is reduced once to a set of day names and affects
 * nothing else, so AM and PM stay English.
 */
#include "client/core/date_time_format.h"

#include <array>
#include <cstdio>

namespace holdem::core {

namespace {

enum class DayNames { English, Korean, Chinese };

DayNames day_names_for(std::string_view locale) {
    if (locale.starts_with("ko"))
        return DayNames::Korean;
    if (locale.starts_with("zh"))
        return DayNames::Chinese;
    return DayNames::English;
}

std::string_view day_name(DayNames names, int weekday, bool abbreviated) {
    static constexpr std::array<std::string_view, 7> english_short{"Sun", "Mon", "Tue", "Wed",
                                                                   "Thu", "Fri", "Sat"};
    static constexpr std::array<std::string_view, 7> english_long{
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static constexpr std::array<std::string_view, 7> korean_short{"일", "월", "화", "수", "목", "금", "토"};
    static constexpr std::array<std::string_view, 7> korean_long{"일요일", "월요일", "화요일", "수요일",
                                                                 "목요일", "금요일", "토요일"};
    static constexpr std::array<std::string_view, 7> chinese_short{"周日", "周一", "周二", "周三",
                                                                   "周四", "周五", "周六"};
    static constexpr std::array<std::string_view, 7> chinese_long{"星期日", "星期一", "星期二", "星期三",
                                                                  "星期四", "星期五", "星期六"};
    // Wraps any weekday into 0..6, so the array index stays in range: 7 becomes 0, and -1 gives -1
    // + 7 = 6, Saturday. The second % is needed because the first keeps the sign of a negative
    // value.
    const auto index = static_cast<std::size_t>(((weekday % 7) + 7) % 7);
    switch (names) {
    case DayNames::Korean:
        return abbreviated ? korean_short[index] : korean_long[index];
    case DayNames::Chinese:
        return abbreviated ? chinese_short[index] : chinese_long[index];
    case DayNames::English:
        break;
    }
    return abbreviated ? english_short[index] : english_long[index];
}

// digits is a minimum width: 5 with 2 digits gives "05", while 12 with 1 digit still gives "12".
void append_number(std::string& out, int value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
    out += buffer;
}

} // namespace

std::string format_date_time(const LocalDateTime& moment, std::string_view pattern, std::string_view locale) {
    const DayNames names = day_names_for(locale);
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char letter = pattern[i];
        if (letter == '\'') {
            const auto close = pattern.find('\'', i + 1);
            // A quote that is not closed copies the rest of the pattern; i then passes the end and
            // the loop stops. Two quotes in a row add nothing, not a quote character.
            const auto end = close == std::string_view::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter)
            ++run;
        const int count = static_cast<int>(run);
        // Midnight and noon both show as 12, and 13 becomes 1.
        const int hour12 = moment.hour % 12 == 0 ? 12 : moment.hour % 12;
        switch (letter) {
        case 'y':
            // For 2005, "yy" gives "05", "y" gives "5" and "yyyy" gives "2005". Longer runs pad
            // the full year with zeros.
            if (count <= 2)
                append_number(out, moment.year % 100, count);
            else
                append_number(out, moment.year, count);
            break;
        case 'M':
            // Longer runs stay at two digits; unlike days, months have no names here.
            append_number(out, moment.month, count >= 2 ? 2 : 1);
            break;
        case 'd':
            // Three letters give the short name and four or more the long one, both from weekday,
            // which is not checked against the date.
            if (count >= 3)
                out += day_name(names, moment.weekday, count == 3);
            else
                append_number(out, moment.day, count);
            break;
        case 'H':
            append_number(out, moment.hour, count >= 2 ? 2 : 1);
            break;
        case 'h':
            append_number(out, hour12, count >= 2 ? 2 : 1);
            break;
        case 'm':
            append_number(out, moment.minute, count >= 2 ? 2 : 1);
            break;
        case 's':
            append_number(out, moment.second, count >= 2 ? 2 : 1);
            break;
        case 't':
            out += moment.hour < 12 ? "AM" : "PM";
            break;
        default:
            // Separators are copied with their whole run. UTF-8 text also survives outside quotes,
            // since its non-ASCII bytes match none of the letters above.
            out.append(run, letter);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace holdem::core
