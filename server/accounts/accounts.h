#pragma once

// Sign-in, session tokens and the account checks every web call and socket binding relies on.

#include "common/protocol/codes.h"
#include "server/accounts/password_hash.h"
#include "server/accounts/session_tokens.h"
#include "server/store/store.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::server {

// "retCode" values of the sign-in call. Negative values are refusals.
using SignInCode = protocol::SignInCode;

struct SignInResult {
    SignInCode code = SignInCode::UnknownId;
    std::optional<Account> account;
    std::string token; // empty unless a session was opened
};

// What a web call's token proves.
enum class TokenCheck { Live, Revoked, Missing, OtherAccount };

struct AccountsSettings {
    int max_wrong_passwords = 5; // one more locks the account
    HashCost hash_cost = HashCost::Interactive;
};

class Accounts {
public:
    Accounts(Store& store, AccountsSettings settings);

    // Called with the account whose earlier session a new sign-in has just revoked.
    void set_revoked_listener(std::function<void(AccountId)> listener) { m_on_revoked = std::move(listener); }

    SignInResult sign_in(std::string_view email, std::string_view password, bool game_open);

    // The account of a live token.
    std::optional<Account> account_for_token(std::string_view token);
    std::optional<TokenInfo> token_info(std::string_view token) const { return m_tokens.find(token); }

    // Ends every session of the account (operator drop, lock).
    void revoke_sessions(AccountId account);

    std::optional<AccountId> create_account(const NewAccount& account, std::string_view password);

    Store& store() { return m_store; }

private:
    Store& m_store;
    AccountsSettings m_settings;
    SessionTokens m_tokens;
    std::function<void(AccountId)> m_on_revoked;
};

} // namespace holdem::server
