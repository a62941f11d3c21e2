/*
 * Splits an absolute URL into its parts and tells whether a host is this machine. parse_url works
 * from the outside in, first the scheme, then the authority, then host and port within it, and
 * gives up at the first part that does not fit. The host it returns, in lower case and without
 * brackets, is the form is_loopback_host compares.
 */
#include "client/core/config/url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace holdem::core {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool is_ipv4_loopback(std::string_view host) {
    int parts = 0;
    int first = -1;
    while (!host.empty()) {
        auto dot = host.find('.');
        std::string_view part = host.substr(0, dot);
        int value = -1;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc{} || end != part.data() + part.size() || value < 0 ||
            value > 255)
            return false;
        if (parts == 0)
            first = value;
        ++parts;
        if (dot == std::string_view::npos)
            break;
        host.remove_prefix(dot + 1);
        // Without this, the trailing dot of "127.0.0.1." would end the loop with four good parts
        // and the host would pass.
        if (host.empty())
            return false;
    }
    return parts == 4 && first == 127;
}

} // namespace

std::optional<UrlParts> parse_url(std::string_view url) {
    auto scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos || scheme_end == 0)
        return std::nullopt;
    UrlParts parts;
    parts.scheme = lower(url.substr(0, scheme_end));
    std::string_view after = url.substr(scheme_end + 3);
    // The authority stops at the first of these characters, so an '@' further on, in the path or
    // query, does not get the URL refused.
    auto authority_end = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, authority_end);
    parts.rest = authority_end == std::string_view::npos ? "" : std::string(after.substr(authority_end));
    if (authority.find('@') != std::string_view::npos)
        return std::nullopt; // credentials in a URL would end up in logs
    std::string_view port_text;
    // The colons inside an IPv6 host must not be taken for the port separator: "[::1]:8080" gives
    // host "::1" and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        parts.host = lower(authority.substr(1, close - 1));
        std::string_view tail = authority.substr(close + 1);
        if (!tail.empty()) {
            if (tail.front() != ':')
                return std::nullopt;
            port_text = tail.substr(1);
        }
    } else {
        auto colon = authority.rfind(':');
        parts.host = lower(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            port_text = authority.substr(colon + 1);
    }
    if (parts.host.empty())
        return std::nullopt;
    // "host:" counts as naming no port and leaves 0. A written 0 is refused, as are trailing
    // characters and numbers too large for an int, which from_chars reports as an error.
    if (!port_text.empty()) {
        auto [end, error] =
            std::from_chars(port_text.data(), port_text.data() + port_text.size(), parts.port);
        if (error != std::errc{} || end != port_text.data() + port_text.size() || parts.port <= 0 ||
            parts.port > 65535)
            return std::nullopt;
    }
    return parts;
}

bool is_loopback_host(std::string_view host) {
    std::string name = lower(host);
    return name == "localhost" || name == "::1" || is_ipv4_loopback(name);
}

} // namespace holdem::core
