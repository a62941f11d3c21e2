#pragma once

// Web sign-in tokens. Only a digest of each token is kept; a token is shown once, in the sign-in
// answer. A new sign-in for an account revokes its earlier tokens; a revoked token is still
// recognised (so the old client can be told it was signed in elsewhere) but grants nothing else.

#include "server/store/account.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace holdem::server {

enum class TokenState { Live, Revoked };

struct TokenInfo {
    AccountId account = 0;
    int login_count = 0;
    TokenState state = TokenState::Live;
};

class SessionTokens {
public:
    // Issues a new token for the account and revokes every earlier one of it.
    std::string issue(AccountId account, int login_count);
    std::optional<TokenInfo> find(std::string_view token) const;
    // The account's token only when it is live.
    std::optional<AccountId> live_account(std::string_view token) const;
    void revoke_all(AccountId account);

private:
    static constexpr std::size_t revoked_kept_per_account = 4;
    std::unordered_map<std::string, TokenInfo> m_by_digest;
};

} // namespace holdem::server
