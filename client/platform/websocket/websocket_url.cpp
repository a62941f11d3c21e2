#include "client/platform/websocket/websocket_url.h"

#include <algorithm>

namespace holdem::platform {
namespace {

bool valid_port(std::string_view port) {
    // At most five digits reach stoi, so it cannot overflow; "70000" gets past this test and is
    // refused by the range below.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int value = std::stoi(std::string(port));
    return value > 0 && value <= 65535;
}

bool valid_host(std::string_view host) {
    return !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
        return c <= ' ' || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\' || c == 0x7f;
    });
}

} // namespace

std::optional<WebSocketUrl> parse_websocket_url(std::string_view url) {
    WebSocketUrl parsed;
    if (url.starts_with("ws://")) {
        url.remove_prefix(5);
        parsed.port = "80";
    } else if (url.starts_with("wss://")) {
        url.remove_prefix(6);
        parsed.scheme = WebSocketScheme::Secure;
        parsed.port = "443";
    } else {
        return std::nullopt;
    }

    const auto authority_end = url.find_first_of("/?#");
    const auto authority = url.substr(0, authority_end);
    auto rest = authority_end == std::string_view::npos ? std::string_view{} : url.substr(authority_end);
    // The fragment stays out of the request: "/a?b#c" leaves "/a?b".
    if (const auto fragment = rest.find('#'); fragment != std::string_view::npos)
        rest = rest.substr(0, fragment);

    std::string_view host = authority;
    std::optional<std::string_view> port;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // "[::1]:8080" gives host "::1" and port "8080".
        host = authority.substr(1, close - 1);
        const auto after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            port = after.substr(1);
        }
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        // The first colon splits, so an IPv6 address without brackets, such as "::1", ends up with
        // an empty host and is refused.
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (!valid_host(host))
        return std::nullopt;
    if (port) {
        if (!valid_port(*port))
            return std::nullopt;
        parsed.port = std::string(*port);
    }

    parsed.host = std::string(host);
    parsed.host_header = std::string(authority);
    // A query without a path gets the slash it needs: "?a=1" becomes "/?a=1".
    parsed.target = rest.empty() ? "/" : rest.front() == '?' ? "/" + std::string(rest) : std::string(rest);
    return parsed;
}

} // namespace holdem::platform
