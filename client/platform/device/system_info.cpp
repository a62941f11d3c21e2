/*
 * Reads network interfaces, language and local time from the host. interface_addresses turns the
 * system's linked list into plain values, and both the reachability verdict and the printable
 * address list are drawn from those. The verdict itself is a pure function of the list, separate
 * from the reading. Language comes from the locale environment variables, and time is split into
 * local calendar fields before the shared formatter prints it.
 */
#include "client/platform/device/system_info.h"

#include "client/core/date_time_format.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <tuple>

namespace holdem::platform {

namespace {

bool mobile_interface(std::string_view name) {
    return name.starts_with("wwan") || name.starts_with("ppp") || name.starts_with("rmnet");
}

std::optional<InterfaceAddress> address_of(const ifaddrs& entry) {
    // An interface without an address is listed with a null pointer here.
    if (!entry.ifa_addr)
        return std::nullopt;
    InterfaceAddress address;
    address.interface_name = entry.ifa_name ? entry.ifa_name : "";
    address.up = (entry.ifa_flags & IFF_UP) != 0;
    address.running = (entry.ifa_flags & IFF_RUNNING) != 0;
    address.loopback = (entry.ifa_flags & IFF_LOOPBACK) != 0;
    char text[INET6_ADDRSTRLEN] = {};
    if (entry.ifa_addr->sa_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry.ifa_addr);
        if (!inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text))
            return std::nullopt;
        address.family = AddressFamily::IPv4;
    } else if (entry.ifa_addr->sa_family == AF_INET6) {
        const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(entry.ifa_addr);
        if (!inet_ntop(AF_INET6, &ipv6->sin6_addr, text, sizeof text))
            return std::nullopt;
        address.family = AddressFamily::IPv6;
        address.link_local = IN6_IS_ADDR_LINKLOCAL(&ipv6->sin6_addr);
        // An address of ::1 counts as loopback even if its interface does not carry the flag.
        address.loopback = address.loopback || IN6_IS_ADDR_LOOPBACK(&ipv6->sin6_addr);
    } else {
        // Other families, such as the link-layer entries Linux lists for each interface, have no
        // IP address to report.
        return std::nullopt;
    }
    address.text = text;
    return address;
}

} // namespace

std::vector<InterfaceAddress> interface_addresses() {
    std::vector<InterfaceAddress> result;
    ifaddrs* list = nullptr;
    // On failure there is no list to free.
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
        if (auto address = address_of(*entry))
            result.push_back(std::move(*address));
    // Names and addresses have been copied into strings by now, so nothing points into the freed
    // list.
    freeifaddrs(list);
    return result;
}

core::NetworkReachability reachability_of(const std::vector<InterfaceAddress>& addresses,
                                          core::LoopbackNetwork loopback) {
    bool local_network = false;
    bool mobile = false;
    bool usable_loopback = false;
    for (const auto& address : addresses) {
        if (!address.up)
            continue;
        // Tested before the running flag, so a loopback interface only has to be up. It is
        // remembered and not returned at once, because a real network found later must win.
        if (address.loopback) {
            usable_loopback = true;
            continue;
        }
        if (!address.running || address.link_local)
            continue;
        (mobile_interface(address.interface_name) ? mobile : local_network) = true;
    }
    // The order of these tests sets the priority: with eth0 and wwan0 both usable, the result is
    // the local network. Loopback comes last and only when the caller counts it.
    if (local_network)
        return core::NetworkReachability::ViaLocalAreaNetwork;
    if (mobile)
        return core::NetworkReachability::ViaCarrierDataNetwork;
    if (usable_loopback && loopback == core::LoopbackNetwork::Counted)
        return core::NetworkReachability::ViaLocalAreaNetwork;
    return core::NetworkReachability::NotReachable;
}

core::NetworkReachability network_reachability(core::LoopbackNetwork loopback) {
    return reachability_of(interface_addresses(), loopback);
}

std::vector<std::string> host_addresses() {
    auto addresses = interface_addresses();
    std::erase_if(addresses, [](const InterfaceAddress& address) {
        return address.family != AddressFamily::IPv4 || !address.up ||
               (!address.loopback && !address.running);
    });
    std::sort(addresses.begin(), addresses.end(), [](const InterfaceAddress& a, const InterfaceAddress& b) {
        return std::tie(a.loopback, a.interface_name, a.text) <
               std::tie(b.loopback, b.interface_name, b.text);
    });
    std::vector<std::string> result;
    // The same address on two interfaces need not be adjacent after sorting, so the whole result
    // is searched; the first one keeps its place.
    for (auto& address : addresses)
        if (std::find(result.begin(), result.end(), address.text) == result.end())
            result.push_back(std::move(address.text));
    return result;
}

std::string locale_tag(std::string_view posix_locale) {
    // Drop the encoding and modifier: "ko_KR.UTF-8@euro" -> "ko_KR".
    const auto end = posix_locale.find_first_of(".@");
    // With neither character present, end is npos and the whole text is kept.
    std::string_view base = posix_locale.substr(0, end);
    // Compared after the encoding is cut off, so "C.UTF-8" also gives "en-US".
    if (base.empty() || base == "C" || base == "POSIX")
        return "en-US";
    std::string tag(base);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

std::string device_language() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, but "C" does not: with LC_ALL=C and LANG=ko_KR.UTF-8
        // the search stops at LC_ALL and the answer is "en-US".
        if (value && *value)
            return locale_tag(value);
    }
    return "en-US";
}

std::string format_local_time(std::chrono::system_clock::time_point moment, std::string_view pattern,
                              std::string_view locale) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm parts{};
    // Fills the local struct and not a buffer shared between threads; a moment it cannot convert
    // gives an empty string.
    if (!localtime_r(&seconds, &parts))
        return {};
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. The weekday is
    // passed on as it is, with Sunday as 0.
    const core::LocalDateTime local{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                                    parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    return core::format_date_time(local, pattern, locale);
}

} // namespace holdem::platform
