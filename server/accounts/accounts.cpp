#include "server/accounts/accounts.h"

#include "common/log.h"

namespace holdem::server {

Accounts::Accounts(Store& store, AccountsSettings settings) : m_store(store), m_settings(settings) {}

SignInResult Accounts::sign_in(std::string_view email, std::string_view password, bool game_open) {
    if (!game_open)
        return {SignInCode::GameClosed, std::nullopt, {}};
    auto account = m_store.find_account_by_email(email);
    if (!account) {
        log_info("sign-in: unknown id");
        return {SignInCode::UnknownId, std::nullopt, {}};
    }
    if (account->locked) {
        log_info("sign-in: account " + std::to_string(account->id) + " is locked");
        return {SignInCode::Locked, std::nullopt, {}};
    }
    if (!verify_password(password, account->password_hash)) {
        int wrong = m_store.record_failed_login(account->id);
        if (wrong > m_settings.max_wrong_passwords) {
            m_store.set_locked(account->id, true);
            revoke_sessions(account->id);
            log_warning("sign-in: account " + std::to_string(account->id) + " locked after " +
                        std::to_string(wrong) + " wrong passwords");
            return {SignInCode::Locked, std::nullopt, {}};
        }
        log_info("sign-in: wrong password for account " + std::to_string(account->id));
        return {SignInCode::WrongPassword, std::nullopt, {}};
    }
    if (account->verification_required) {
        // The client stops at its identity-verification panel; no session is opened.
        return {SignInCode::Success, account, {}};
    }

    int login_count = m_store.record_successful_login(account->id);
    bool had_session = account->login_count > 0;
    account->login_count = login_count;
    account->failed_logins = 0;
    auto token = m_tokens.issue(account->id, login_count);
    if (had_session && m_on_revoked) {
        m_on_revoked(account->id);
        // Standing the old session up paid its stack back: answer the money as it is now.
        if (auto after = m_store.find_account(account->id))
            account->money = after->money;
    }
    log_info("sign-in: account " + std::to_string(account->id) + " signed in (login " +
             std::to_string(login_count) + ")");
    return {SignInCode::Success, account, std::move(token)};
}

std::optional<Account> Accounts::account_for_token(std::string_view token) {
    auto id = m_tokens.live_account(token);
    if (!id)
        return std::nullopt;
    return m_store.find_account(*id);
}

void Accounts::revoke_sessions(AccountId account) {
    m_tokens.revoke_all(account);
    if (m_on_revoked)
        m_on_revoked(account);
}

std::optional<AccountId> Accounts::create_account(const NewAccount& account, std::string_view password) {
    auto hash = hash_password(password, m_settings.hash_cost);
    if (!hash)
        return std::nullopt;
    auto with_hash = account;
    with_hash.password_hash = *hash;
    return m_store.create_account(with_hash);
}

} // namespace holdem::server
