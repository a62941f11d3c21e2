/*
 * Chooses between the peer's address and the forwarded one, believing the header only when the
 * peer is a listed proxy.
 */
#include "server/web/client_address.h"

#include "common/trim.h"

#include <algorithm>

namespace holdem::server {

std::string client_address(std::string_view peer, std::string_view forwarded_for,
                           const std::vector<std::string>& trusted_proxies) {
    if (std::find(trusted_proxies.begin(), trusted_proxies.end(), peer) == trusted_proxies.end())
        return std::string(peer);
    // Only the text after the last comma counts: "a, b" gives "b" once trimmed. A missing or blank
    // last entry falls back to the peer.
    const auto comma = forwarded_for.rfind(',');
    const auto last = trim(comma == std::string_view::npos ? forwarded_for : forwarded_for.substr(comma + 1),
                           spaces_and_tabs);
    return last.empty() ? std::string(peer) : std::string(last);
}

} // namespace holdem::server
