#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace holdem::platform {

enum class WebSocketScheme { Plain, Secure };

struct WebSocketUrl {
    WebSocketScheme scheme = WebSocketScheme::Plain;
    std::string host; // without brackets for IPv6 literals
    std::string port;
    std::string target;      // path and query, at least "/"
    std::string host_header; // host[:port] as the Host header carries it

    bool operator==(const WebSocketUrl&) const = default;
};

// ws://host[:port][/path][?query] or wss://...; nullopt for anything else.
std::optional<WebSocketUrl> parse_websocket_url(std::string_view url);

} // namespace holdem::platform
