#pragma once

#include "client/core/device.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::platform {

// Device services that need no window, read from the Linux host.

enum class AddressFamily { IPv4, IPv6 };

// One address of one network interface, with the interface's state.
struct InterfaceAddress {
    std::string interface_name;
    AddressFamily family = AddressFamily::IPv4;
    std::string text;
    bool up = false;
    bool running = false;
    bool loopback = false;
    // fe80::/10: every IPv6 interface has one, with or without a network behind it.
    bool link_local = false;
};

// Every address of the host's interfaces, IPv4 and IPv6; empty when the list cannot be read.
std::vector<InterfaceAddress> interface_addresses();

// Reachable when a non-loopback interface is up and running with an IPv4 address or an IPv6
// address beyond its link; mobile broadband interfaces (wwan*, ppp*, rmnet*) count as the
// carrier's data network. When loopback is counted, an interface that is up with a loopback
// address counts as a local area network.
core::NetworkReachability reachability_of(const std::vector<InterfaceAddress>& addresses,
                                          core::LoopbackNetwork loopback);
core::NetworkReachability network_reachability(core::LoopbackNetwork loopback);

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
