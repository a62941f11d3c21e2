#pragma once

#include <optional>
#include <string>
#include <string_view>

// The dates of a mail as the list answer writes them: "MM-dd HH:mm" (month, day, hour, minute at
// characters 0-1, 3-4, 6-7 and 9-10).
namespace holdem::lobby {

// `ExpireTime`: whole days from the sending to the expiry, both read in the year 2000, the expiry in
// 2001 when its month is before the sending month. Nothing when either text is too short or names no
// date in its year (02-29 read in 2001).
std::optional<int> lifetime_days(std::string_view sent, std::string_view expires);

// `TimeFormat`: "{0} / {1}  {2} : {3}" with the month's English abbreviation (empty for a number that
// is no month) and the day, hour and minute characters; characters the text lacks are left out.
std::string TimeFormat(std::string_view date);

} // namespace holdem::lobby
