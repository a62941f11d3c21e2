#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace holdem::platform {

// The host's addresses as text (IPv4 first, then IPv6, each once, in the resolver's order);
// empty when the name does not resolve. Blocks while the system resolver works: developer use.
std::vector<std::string> resolve_host_addresses(std::string_view host);

} // namespace holdem::platform
