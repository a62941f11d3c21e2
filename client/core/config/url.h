#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace holdem::core {

// The parts of an absolute URL the endpoint rule needs. Host names are lower-cased; an IPv6
// host keeps its brackets off ("::1").
struct UrlParts {
    std::string scheme; // lower case, without "://"
    std::string host;
    int port = 0;     // 0 when the URL names none
    std::string rest; // path and query, starting with '/' (may be empty)
};

std::optional<UrlParts> parse_url(std::string_view url);

// 127.0.0.0/8, "localhost" and "::1".
bool is_loopback_host(std::string_view host);

} // namespace holdem::core
