/*
 * Answers sign-ins, looks up accounts by token, ends sessions and creates accounts. A sign-in
 * passes the refusals that need no password check, then goes to the password checker, whose
 * callback finishes it against a fresh read of the account. Two throttles, one keyed by client
 * address and one by account id, are shared by both halves.
 */
#include "server/accounts/accounts.h"

#include "common/log.h"
#include "server/util/secure_random.h"

namespace holdem::server {

namespace {

// Both throttles share the wrong-password and backoff limits; only the rate per minute differs.
ThrottleRules throttle_rules(const AccountsSettings& settings, int attempts_per_minute) {
    return {settings.max_wrong_passwords, settings.first_backoff, settings.max_backoff, attempts_per_minute};
}

SignInResult refused(SignInCode code) {
    return {code, std::nullopt, {}};
}

SignInResult try_later() {
    SignInResult result;
    result.try_later = true;
    return result;
}

std::string account_key(AccountId id) {
    return std::to_string(id);
}

} // namespace

Accounts::Accounts(Store& store, AccountsSettings settings, const Clock& clock, PasswordChecker& checker)
    : m_store(store), m_settings(settings), m_clock(clock), m_checker(checker),
      m_by_address(throttle_rules(settings, settings.sign_ins_per_minute_per_address)),
      m_by_account(throttle_rules(settings, settings.sign_ins_per_minute_per_account)) {}

void Accounts::sign_in(SignInRequest request, std::function<void(SignInResult)> done) {
    if (!request.game_open)
        return done(refused(SignInCode::GameClosed));
    const auto now = m_clock.now();
    // The address is tested before the store is read, so one that is held back costs no lookup and
    // learns nothing about the id.
    if (m_by_address.admit(request.client_address, now) != SignInThrottle::Verdict::Allowed) {
        log_info("sign-in: " + request.client_address + " is held back");
        return done(refused(SignInCode::Locked));
    }
    auto account = m_store.find_account_by_email(request.email);
    if (!account) {
        // With no account to charge, the failure counts against the address alone.
        m_by_address.failed(request.client_address, now);
        log_info("sign-in: unknown id");
        return done(refused(SignInCode::UnknownId));
    }
    const auto id_text = account_key(account->id);
    if (account->locked) {
        log_info("sign-in: account " + id_text + " is locked");
        return done(refused(SignInCode::Locked));
    }
    // A held-back account gets the same code as a locked one; only the log tells them apart.
    if (m_by_account.admit(id_text, now) != SignInThrottle::Verdict::Allowed) {
        log_info("sign-in: account " + id_text + " is held back");
        return done(refused(SignInCode::Locked));
    }
    // The callback copies the id, address and done because it may run after this call's locals are
    // gone. It also holds this, so the object must outlive pending checks.
    const bool taken = m_checker.check(std::move(request.password), account->password_hash,
                                       [this, id = account->id, address = request.client_address,
                                        done](bool matches) { finish_sign_in(id, address, matches, done); });
    if (!taken) {
        log_warning("sign-in: every password check is taken, try again later");
        done(try_later());
    }
}

void Accounts::finish_sign_in(AccountId id, const std::string& client_address, bool matches,
                              const std::function<void(SignInResult)>& done) {
    // The account may have changed while its password was checked.
    auto account = m_store.find_account(id);
    if (!account)
        return done(refused(SignInCode::UnknownId));
    const auto id_text = account_key(id);
    if (account->locked)
        return done(refused(SignInCode::Locked));
    if (!matches) {
        const auto now = m_clock.now();
        // Both failures are recorded before either result is tested; calling them inside the
        // condition would skip the account's count whenever the address was held.
        const bool address_held = m_by_address.failed(client_address, now);
        const bool account_held = m_by_account.failed(id_text, now);
        if (address_held || account_held) {
            log_warning("sign-in: wrong password for account " + id_text + "; sign-ins " +
                        (account_held ? "for it" : "from " + client_address) + " are held back");
            return done(refused(SignInCode::Locked));
        }
        log_info("sign-in: wrong password for account " + id_text);
        return done(refused(SignInCode::WrongPassword));
    }
    // Only the account's failures are cleared. The address keeps its own, so one good sign-in does
    // not erase wrong guesses at other accounts.
    m_by_account.forgive(id_text);
    if (account->verification_required) {
        // The client stops at its identity-verification panel; no session is opened.
        return done({SignInCode::Success, account, {}});
    }

    int login_count = m_store.record_successful_login(id);
    // The account was read before this login was recorded, so its count still covers earlier
    // logins only; 0 means there is no old session to stand up.
    bool had_session = account->login_count > 0;
    account->login_count = login_count;
    auto token = m_tokens.issue(id, login_count);
    if (had_session && m_on_revoked) {
        m_on_revoked(id);
        // Standing the old session up paid its stack back: answer the money as it is now.
        if (auto after = m_store.find_account(id))
            account->money = after->money;
    }
    log_info("sign-in: account " + id_text + " signed in (login " + std::to_string(login_count) + ")");
    done({SignInCode::Success, account, std::move(token)});
}

std::optional<Account> Accounts::account_for_token(std::string_view token) {
    auto id = m_tokens.live_account(token);
    if (!id)
        return std::nullopt;
    // The account is read afresh on each call; an empty result means either a token that is not
    // live or an account no longer found.
    return m_store.find_account(*id);
}

void Accounts::revoke_sessions(AccountId account) {
    // Tokens are revoked before the handler runs, so the handler already sees them dead.
    m_tokens.revoke_all(account);
    if (m_on_revoked)
        m_on_revoked(account);
}

void Accounts::set_locked(AccountId account, bool locked) {
    // The lock is stored before sessions are ended, so a sign-in whose password is still being
    // checked meets it in finish_sign_in.
    m_store.set_locked(account, locked);
    if (locked) {
        revoke_sessions(account);
        return;
    }
    // Unlocking also clears earlier failures, which could otherwise still hold the account back.
    m_by_account.forgive(account_key(account));
}

std::string placeholder_player_name() {
    constexpr std::uint32_t smallest = 10; // two digits at least
    // The range is shortened by the amount added, so the number stays within a signed 32-bit
    // integer.
    return "UserName_" + std::to_string(smallest + SecureRandom().below(2147483647u - smallest));
}

std::optional<AccountId> Accounts::create_account(const NewAccount& account, std::string_view password) {
    auto hash = hash_password(password, m_settings.hash_cost);
    if (!hash)
        return std::nullopt;
    auto fresh = account;
    fresh.password_hash = *hash;
    // Starter characters are added as bits to those the caller gave, replacing none.
    fresh.characters |= m_settings.starter_characters;
    // A name chosen by the caller is tried once, and a refusal is passed back.
    if (!account.player_name.empty())
        return m_store.create_account(fresh);
    // A placeholder another account holds already is refused by the store: draw again.
    constexpr int draws = 4;
    // The store gives no reason for a refusal, so one unrelated to the name also uses up all the
    // draws before nullopt is returned.
    for (int draw = 0; draw < draws; ++draw) {
        fresh.player_name = placeholder_player_name();
        if (auto id = m_store.create_account(fresh))
            return id;
    }
    return std::nullopt;
}

} // namespace holdem::server
