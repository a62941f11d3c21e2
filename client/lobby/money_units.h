#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::lobby {

// Money in Korean units as room slots show it: 999, 2천500, 1만2345, 1억5000만.
std::string ModifyWithUnit(std::int64_t value);

// A buy-in list entry's buy-in label ("10만", "1억"); nothing when it is not a number.
std::optional<std::int64_t> parse_buy_in_label(std::string_view label);
// A buy-in list entry's blind label ("1천 / 2천"): the big blind after the "/"; nothing when
// there is no "/" or no number after it.
std::optional<std::int64_t> parse_big_blind_label(std::string_view label);

} // namespace holdem::lobby
