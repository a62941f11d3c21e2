/*
 * Asks the system resolver for both address families, sorts the answers into one list per family
 * and joins them without duplicates. A failed look-up and a name without usable addresses both
 * give an empty list.
 */
#include "client/platform/dns/host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>

namespace holdem::platform {

std::vector<std::string> resolve_host_addresses(std::string_view host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver lists each address once for every type it supports.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The copy adds the terminating null that the C call needs and a string_view does not promise.
    if (::getaddrinfo(std::string(host).c_str(), nullptr, &hints, &found) != 0)
        return {};
    std::vector<std::string> v4;
    std::vector<std::string> v6;
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        if (entry->ai_family == AF_INET) {
            auto* address = reinterpret_cast<sockaddr_in*>(entry->ai_addr);
            if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
                v4.emplace_back(text);
        } else if (entry->ai_family == AF_INET6) {
            auto* address = reinterpret_cast<sockaddr_in6*>(entry->ai_addr);
            if (::inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text))
                v6.emplace_back(text);
        }
    }
    ::freeaddrinfo(found);
    // The lists are joined with IPv4 in front; a repeated address keeps its first position.
    std::vector<std::string> addresses;
    for (auto* list : {&v4, &v6})
        for (auto& address : *list)
            if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
                addresses.push_back(address);
    return addresses;
}

} // namespace holdem::platform
