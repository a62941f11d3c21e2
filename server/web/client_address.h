#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace holdem::server {

// The address a web request came from: the peer's own, or, when the peer is one of the reverse
// proxies the operator trusts, the last address that proxy added to "X-Forwarded-For" (earlier
// entries are the client's own claim).
std::string client_address(std::string_view peer, std::string_view forwarded_for,
                           const std::vector<std::string>& trusted_proxies);

} // namespace holdem::server
