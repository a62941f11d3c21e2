#pragma once

// Sign-in, session tokens and the account checks every web call and socket binding relies on.

#include "common/protocol/codes.h"
#include "server/accounts/password_checker.h"
#include "server/accounts/password_hash.h"
#include "server/accounts/session_tokens.h"
#include "server/accounts/sign_in_throttle.h"
#include "server/store/store.h"
#include "server/util/clock.h"

#include <chrono>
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
    // Every password check was taken: no "retCode", the caller is asked to try again later.
    bool try_later = false;
};

struct SignInRequest {
    std::string email;
    std::string password;
    std::string client_address;
    bool game_open = true;
};

// What a web call's token proves.
enum class TokenCheck { Live, Revoked, Missing, OtherAccount };

struct AccountsSettings {
    int max_wrong_passwords = 5; // failed sign-ins in a row before the back-off starts
    HashCost hash_cost = HashCost::Interactive;
    std::chrono::milliseconds first_backoff{1000};
    std::chrono::milliseconds max_backoff{std::chrono::minutes(15)};
    int sign_ins_per_minute_per_address = 30;
    int sign_ins_per_minute_per_account = 10;
    // Every new account owns these; one without a chosen character shows the first.
    OwnedCharacters starter_characters = OwnedCharacters().set(0).set(8);
};

// "UserName_" and two or more digits: the nickname a new account holds until its player picks one,
// which keeps the client on its login screen.
std::string placeholder_player_name();

class Accounts {
public:
    // `checker` and `clock` outlive the accounts.
    Accounts(Store& store, AccountsSettings settings, const Clock& clock, PasswordChecker& checker);

    // Called with the account whose earlier session a new sign-in has just revoked.
    void set_revoked_listener(std::function<void(AccountId)> listener) { m_on_revoked = std::move(listener); }

    // Calls `done` once, on the logic strand: at once when no password check is needed, else
    // when the checker has answered. Failed passwords never touch a live session.
    void sign_in(SignInRequest request, std::function<void(SignInResult)> done);

    // The account of a live token.
    std::optional<Account> account_for_token(std::string_view token);
    std::optional<TokenInfo> token_info(std::string_view token) const { return m_tokens.find(token); }

    // Ends every session of the account (operator drop, lock).
    void revoke_sessions(AccountId account);
    // The operator's lock holds until the operator's unlock, which also ends a running back-off.
    void set_locked(AccountId account, bool locked);

    // Adds the starter characters; an account without a nickname gets a placeholder.
    std::optional<AccountId> create_account(const NewAccount& account, std::string_view password);

    Store& store() { return m_store; }

private:
    void finish_sign_in(AccountId id, const std::string& client_address, bool matches,
                        const std::function<void(SignInResult)>& done);

    Store& m_store;
    AccountsSettings m_settings;
    const Clock& m_clock;
    PasswordChecker& m_checker;
    SessionTokens m_tokens;
    SignInThrottle m_by_address;
    SignInThrottle m_by_account;
    std::function<void(AccountId)> m_on_revoked;
};

} // namespace holdem::server
