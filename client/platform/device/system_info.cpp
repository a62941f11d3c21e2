#include "client/platform/device/system_info.h"

#include "client/core/date_time_format.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <tuple>

namespace holdem::platform {

namespace {

struct Address {
    bool loopback;
    std::string interface_name;
    std::string text;
};

bool mobile_interface(std::string_view name) {
    return name.starts_with("wwan") || name.starts_with("ppp") || name.starts_with("rmnet");
}

std::vector<Address> ipv4_addresses() {
    std::vector<Address> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(entry->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (!inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text))
            continue;
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        const bool running = (entry->ifa_flags & IFF_RUNNING) != 0;
        if (!loopback && !running)
            continue;
        result.push_back({loopback, entry->ifa_name ? entry->ifa_name : "", text});
    }
    freeifaddrs(list);
    return result;
}

} // namespace

core::NetworkReachability network_reachability() {
    bool local_network = false;
    bool mobile = false;
    for (const auto& address : ipv4_addresses()) {
        if (address.loopback)
            continue;
        (mobile_interface(address.interface_name) ? mobile : local_network) = true;
    }
    if (local_network)
        return core::NetworkReachability::ViaLocalAreaNetwork;
    if (mobile)
        return core::NetworkReachability::ViaCarrierDataNetwork;
    return core::NetworkReachability::NotReachable;
}

std::vector<std::string> host_addresses() {
    auto addresses = ipv4_addresses();
    std::sort(addresses.begin(), addresses.end(), [](const Address& a, const Address& b) {
        return std::tie(a.loopback, a.interface_name, a.text) <
               std::tie(b.loopback, b.interface_name, b.text);
    });
    std::vector<std::string> result;
    for (auto& address : addresses)
        if (std::find(result.begin(), result.end(), address.text) == result.end())
            result.push_back(std::move(address.text));
    return result;
}

std::string locale_tag(std::string_view posix_locale) {
    // Drop the encoding and modifier: "ko_KR.UTF-8@euro" -> "ko_KR".
    const auto end = posix_locale.find_first_of(".@");
    std::string_view base = posix_locale.substr(0, end);
    if (base.empty() || base == "C" || base == "POSIX")
        return "en-US";
    std::string tag(base);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

std::string device_language() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return locale_tag(value);
    }
    return "en-US";
}

std::string format_local_time(std::chrono::system_clock::time_point moment, std::string_view pattern,
                              std::string_view locale) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm parts{};
    if (!localtime_r(&seconds, &parts))
        return {};
    const core::LocalDateTime local{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                                    parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    return core::format_date_time(local, pattern, locale);
}

} // namespace holdem::platform
