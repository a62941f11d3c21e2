#pragma once

#include "client/core/device.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::platform {

// Device services that need no window, read from the Linux host.

// Reachable when a non-loopback interface is up, running and has an IPv4 address; mobile
// broadband interfaces (wwan*, ppp*, rmnet*) count as the carrier's data network.
core::NetworkReachability network_reachability();

// The host's IPv4 addresses: non-loopback first, ordered by interface name then address, then
// loopback. Read from the interface list (no name look-up); empty when it cannot be read.
std::vector<std::string> host_addresses();

// "ko_KR.UTF-8" -> "ko-KR"; "C", "POSIX" and "" -> "en-US".
std::string locale_tag(std::string_view posix_locale);
// From LC_ALL, LC_MESSAGES, LANG (the first that is set).
std::string device_language();

// The moment in the host's local time zone, formatted with core::format_date_time.
std::string format_local_time(std::chrono::system_clock::time_point moment, std::string_view pattern,
                              std::string_view locale);

} // namespace holdem::platform
