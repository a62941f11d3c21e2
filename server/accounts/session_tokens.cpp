/*
 * Keeps a table from token digest to account, login count and state. Issuing a token first revokes
 * the account's earlier ones and trims them, then adds the new one, so an account has at most one
 * live token. Lookups digest the presented text and search for that.
 */
#include "server/accounts/session_tokens.h"

#include "server/util/secure_random.h"

#include <algorithm>
#include <vector>

namespace holdem::server {

std::string SessionTokens::issue(AccountId account, int login_count) {
    revoke_all(account);

    // Forget the oldest revoked tokens of this account beyond a few.
    std::vector<std::pair<int, std::string>> revoked;
    // Everything of this account is already revoked here, so matching the account is enough.
    for (const auto& [digest, info] : m_by_digest)
        if (info.account == account)
            revoked.emplace_back(info.login_count, digest);
    if (revoked.size() > revoked_kept_per_account) {
        std::sort(revoked.begin(), revoked.end());
        // Sorting put the lowest login counts first. With 6 revoked tokens and 4 kept, indexes 0
        // and 1 are erased.
        for (std::size_t i = 0; i + revoked_kept_per_account < revoked.size(); ++i)
            m_by_digest.erase(revoked[i].second);
    }

    auto token = random_hex(32);
    m_by_digest[digest_hex(token)] = TokenInfo{account, login_count, TokenState::Live};
    return token;
}

std::optional<TokenInfo> SessionTokens::find(std::string_view token) const {
    if (token.empty() || token.size() > 128)
        return std::nullopt;
    auto it = m_by_digest.find(digest_hex(token));
    if (it == m_by_digest.end())
        return std::nullopt;
    return it->second;
}

std::optional<AccountId> SessionTokens::live_account(std::string_view token) const {
    auto info = find(token);
    if (!info || info->state != TokenState::Live)
        return std::nullopt;
    return info->account;
}

void SessionTokens::revoke_all(AccountId account) {
    for (auto& [digest, info] : m_by_digest)
        if (info.account == account)
            info.state = TokenState::Revoked;
}

} // namespace holdem::server
