#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::core {
class Device;
}

namespace holdem::lobby {

// A web API time, "yyyy-MM-dd HH:mm:ss" in UTC; nothing when it is not one.
std::optional<std::chrono::system_clock::time_point> parse_utc_time(std::string_view text);

// The limit notice's text for a playing block, its times shown in the device's local time. A time
// that does not parse is logged and shows as 0.
std::string limit_period_text(const core::Device& device, std::string_view start, std::string_view end,
                              int hours);

} // namespace holdem::lobby
