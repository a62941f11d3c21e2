/*
 * Reads mail dates at fixed character positions, works out the whole days between two of them and
 * formats one for display. lifetime_days parses both texts, picks the expiry year, checks both
 * dates against the calendar and subtracts their minute counts. TimeFormat takes a looser path: it
 * interprets only the month and copies the other characters as they are.
 */
#include "client/lobby/mail_dates.h"

#include <array>
#include <cstdint>

namespace holdem::lobby {
namespace {

constexpr std::array<std::string_view, 12> month_names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::size_t date_length = 11;

struct MailDate {
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

std::optional<int> two_digits(std::string_view text, std::size_t at) {
    if (at + 2 > text.size())
        return std::nullopt;
    const char high = text[at];
    const char low = text[at + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9')
        return std::nullopt;
    return (high - '0') * 10 + (low - '0');
}

// Checks layout only: the character between day and hour may be anything, text after the minutes
// is ignored, and a month of 13 passes here to be refused by exists_in.
std::optional<MailDate> read_date(std::string_view text) {
    if (text.size() < date_length || text[2] != '-' || text[8] != ':')
        return std::nullopt;
    const auto month = two_digits(text, 0);
    const auto day = two_digits(text, 3);
    const auto hour = two_digits(text, 6);
    const auto minute = two_digits(text, 9);
    if (!month || !day || !hour || !minute)
        return std::nullopt;
    return MailDate{*month, *day, *hour, *minute};
}

bool leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// The month is tested first because days_in_month uses it as an array index. Hour and minute need
// no lower bound, since two digits cannot be negative.
bool exists_in(const MailDate& date, int year) {
    return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= days_in_month(year, date.month) && date.hour < 24 && date.minute < 60;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t year, int month, int day) {
    // Years run from March here, which puts the leap day last; January and February count towards
    // the year before. For 2000-03-01, era is 5 and of_era and of_year are 0, giving 5 * 146097 -
    // 719468 = 11017.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t of_era = year - era * 400;
    const std::int64_t of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t of_cycle = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
    return era * 146097 + of_cycle - 719468;
}

std::int64_t minutes_of(const MailDate& date, int year) {
    return (days_from_civil(year, date.month, date.day) * 24 + date.hour) * 60 + date.minute;
}

std::string_view part(std::string_view text, std::size_t at) {
    // The bound check matters because substr throws for a start beyond the end.
    return at < text.size() ? text.substr(at, 2) : std::string_view();
}

} // namespace

std::optional<int> lifetime_days(std::string_view sent, std::string_view expires) {
    constexpr int sending_year = 2000;
    const auto from = read_date(sent);
    const auto to = read_date(expires);
    if (!from || !to)
        return std::nullopt;
    // Sent "12-30 10:00" and expiring "01-02 09:00" puts the expiry in 2001; the 2 days and 23
    // hours between them give 2.
    const int expiry_year = to->month < from->month ? sending_year + 1 : sending_year;
    if (!exists_in(*from, sending_year) || !exists_in(*to, expiry_year))
        return std::nullopt;
    const std::int64_t minutes = minutes_of(*to, expiry_year) - minutes_of(*from, sending_year);
    return static_cast<int>(minutes / (24 * 60));
}

std::string TimeFormat(std::string_view date) {
    // "03-07 09:05" becomes "Mar / 07  09 : 05".
    const auto month = two_digits(date, 0);
    const std::string_view name =
        month && *month >= 1 && *month <= 12 ? month_names[static_cast<std::size_t>(*month - 1)] : "";
    std::string text(name);
    text += " / ";
    text += part(date, 3);
    text += "  ";
    text += part(date, 6);
    text += " : ";
    text += part(date, 9);
    return text;
}

} // namespace holdem::lobby
