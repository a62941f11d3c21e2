/*
 * Checks how sign-ins are answered, slowed down and turned into session tokens, and how a seed
 * file adds accounts. Accounts runs on an in-memory store, a clock the tests move by hand and a
 * password checker whose answers can be held back, so long waits and half-finished checks need no
 * real time. Failures and sign-ins are counted both per account and per address, and the counts
 * last through a test. The number of attempts, their order and the addresses they come from are
 * therefore part of what is tested.
 */
#include "server/accounts/accounts.h"
#include "server/accounts/seed_file.h"
#include "tests/server/inline_password_checker.h"

#include <gtest/gtest.h>

namespace holdem::server::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto player_email = "player@test.local";
constexpr auto right = "right password";

class AccountsTest : public ::testing::Test {
protected:
    AccountsTest() : store(open_sqlite_store(":memory:")), accounts(*store, settings(), clock, passwords) {
        id = add("player@test.local", right);
    }

    static AccountsSettings settings() {
        AccountsSettings settings;
        // Cheap hashing keeps the many sign-ins fast. The other settings keep their defaults, and
        // the counts and waits in the tests rest on those.
        settings.hash_cost = HashCost::Minimal;
        return settings;
    }

    AccountId add(const std::string& email, const std::string& password) {
        NewAccount fresh;
        fresh.email = email;
        fresh.player_name = email.substr(0, email.find('@'));
        return *accounts.create_account(fresh, password);
    }

    // Calls that name no address share one, so their failures add up there. Tests of the account's
    // own limit pass a new address each time to keep the address limit out of the way.
    SignInCode code(const std::string& email, const std::string& password,
                    const std::string& address = "192.0.2.1") {
        return sign_in_now(accounts, email, password, true, address).code;
    }

    // Members are built in the order declared here, whatever the initializer list says. accounts
    // receives the clock, the checker and the store, so it has to come after them.
    ManualClock clock;
    InlinePasswordChecker passwords;
    std::unique_ptr<Store> store;
    Accounts accounts;
    AccountId id = 0;
};

TEST_F(AccountsTest, PasswordsAreStoredAsArgon2idHashes) {
    auto hash = store->find_account(id)->password_hash;
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_EQ(hash.find(right), std::string::npos);
}

TEST_F(AccountsTest, SignInCodes) {
    EXPECT_EQ(code("nobody@test.local", "x"), SignInCode::UnknownId);
    EXPECT_EQ(code(player_email, "wrong"), SignInCode::WrongPassword);
    EXPECT_EQ(sign_in_now(accounts, player_email, right, false).code, SignInCode::GameClosed);
    auto result = sign_in_now(accounts, player_email, right);
    EXPECT_EQ(result.code, SignInCode::Success);
    EXPECT_EQ(result.token.size(), 64u);
    // A count of 1 shows that the three refused attempts above were not counted as logins.
    EXPECT_EQ(result.account->login_count, 1);
}

TEST_F(AccountsTest, WrongPasswordsHoldTheAccountBackForAGrowingWhileOnly) {
    // Five failures are free. Each comes from a different address, so only the account's count
    // grows.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(code(player_email, "wrong", "192.0.2." + std::to_string(i)), SignInCode::WrongPassword)
            << i;
    EXPECT_EQ(code(player_email, "wrong", "192.0.2.9"), SignInCode::Locked) << "the sixth starts a back-off";
    EXPECT_EQ(code(player_email, right, "198.51.100.1"), SignInCode::Locked) << "for every address";

    clock.advance(1s);
    // The first back-off of 1 s has just run out, so this attempt is checked, fails and starts one
    // of 2 s. The right password is still refused 1.5 s later and accepted once the full 2 s have
    // passed.
    EXPECT_EQ(code(player_email, "wrong", "192.0.2.9"), SignInCode::Locked) << "the next back-off is longer";
    clock.advance(1500ms);
    EXPECT_EQ(code(player_email, right, "198.51.100.1"), SignInCode::Locked);
    clock.advance(500ms);
    EXPECT_EQ(code(player_email, right, "198.51.100.1"), SignInCode::Success);

    // A sign-in forgives the failures: five free tries again.
    clock.advance(1min);
    // Seven failures came before the successful sign-in. Had they still counted, the first try
    // here would be the eighth and answer Locked.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(code(player_email, "wrong", "203.0.113." + std::to_string(i)), SignInCode::WrongPassword)
            << i;
}

TEST_F(AccountsTest, TheBackOffIsCappedAndForgottenAfterAQuietSpell) {
    int address = 0;
    const auto fail = [&] { return code(player_email, "wrong", "192.0.2." + std::to_string(address++)); };
    for (int i = 0; i < 5; ++i)
        fail();
    // Failures 6 to 16 hold back for 1 s, 2 s, ... 1024 s: the last one is cut to 15 minutes.
    for (int i = 0; i < 11; ++i) {
        // Fifteen minutes outlast each back-off, so the next failure is checked and counted. They
        // do not make a full quiet spell, which starts only when the back-off ends, so the count
        // keeps growing.
        EXPECT_EQ(fail(), SignInCode::Locked);
        clock.advance(15min);
    }
    // Uncut, the last back-off would be 1024 s and have 124 s to run after the 900 s just waited;
    // success here proves the cap.
    EXPECT_EQ(code(player_email, right), SignInCode::Success);

    for (int i = 0; i < 6; ++i)
        fail();
    // The sixth failure holds for 1 s and the quiet spell of 15 minutes follows it. The next
    // failure then counts as a first one and gets the plain answer.
    clock.advance(1s + 15min);
    EXPECT_EQ(fail(), SignInCode::WrongPassword) << "forgotten after a quiet longest back-off";
}

TEST_F(AccountsTest, FailuresFromOneAddressHoldThatAddressBack) {
    const std::string attacker = "203.0.113.7";
    add("other@test.local", "other password");
    // Three unknown accounts and two wrong passwords make five failures for the address, while no
    // single account has more than two. The sixth is Locked because of the address alone, and
    // there even the right password is refused.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(code("nobody" + std::to_string(i) + "@test.local", "x", attacker), SignInCode::UnknownId);
    EXPECT_EQ(code(player_email, "wrong", attacker), SignInCode::WrongPassword);
    EXPECT_EQ(code("other@test.local", "wrong", attacker), SignInCode::WrongPassword);
    EXPECT_EQ(code("other@test.local", "wrong", attacker), SignInCode::Locked);
    EXPECT_EQ(code("other@test.local", "other password", attacker), SignInCode::Locked);
    EXPECT_EQ(code("other@test.local", "other password", "198.51.100.1"), SignInCode::Success)
        << "the accounts themselves are not held back";
    EXPECT_EQ(code(player_email, right, "198.51.100.1"), SignInCode::Success);
}

TEST_F(AccountsTest, SignInsAMinuteAreLimitedPerAccountAndPerAddress) {
    // Ten sign-ins in a minute are the account's limit. The eleventh is refused in spite of its
    // right password and new address, and passes a minute later.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(code(player_email, right, "192.0.2." + std::to_string(i)), SignInCode::Success) << i;
    EXPECT_EQ(code(player_email, right, "192.0.2.77"), SignInCode::Locked);
    clock.advance(1min);
    EXPECT_EQ(code(player_email, right, "192.0.2.77"), SignInCode::Success);

    const std::string shared = "198.51.100.5";
    for (int n = 0; n < 4; ++n)
        add("p" + std::to_string(n) + "@test.local", "pass");
    // Thirty sign-ins over three accounts give each exactly its ten and bring the address to its
    // own limit. p3 has not signed in yet, so its refusal can only come from the address, and from
    // another address it gets in.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(code("p" + std::to_string(i % 3) + "@test.local", "pass", shared), SignInCode::Success)
            << i;
    EXPECT_EQ(code("p3@test.local", "pass", shared), SignInCode::Locked);
    EXPECT_EQ(code("p3@test.local", "pass", "198.51.100.6"), SignInCode::Success);
}

TEST_F(AccountsTest, AFailedPasswordLeavesLiveSessionsAlone) {
    std::vector<AccountId> revoked;
    accounts.set_revoked_listener([&](AccountId account) { revoked.push_back(account); });
    auto token = sign_in_now(accounts, player_email, right).token;
    // Eight failures are enough for a back-off, yet the session stays open and the stored lock
    // stays off: a back-off is kept apart from the operator's lock.
    for (int i = 0; i < 8; ++i)
        code(player_email, "wrong", "203.0.113." + std::to_string(i));
    EXPECT_EQ(accounts.account_for_token(token)->id, id);
    EXPECT_TRUE(revoked.empty());
    EXPECT_FALSE(store->find_account(id)->locked);
}

TEST_F(AccountsTest, OnlyTheOperatorsLockLastsAndItsUnlockEndsABackOff) {
    std::vector<AccountId> revoked;
    accounts.set_revoked_listener([&](AccountId account) { revoked.push_back(account); });
    accounts.set_locked(id, true);
    EXPECT_EQ(revoked, std::vector<AccountId>{id}) << "the operator's lock ends the sessions";
    // A day is far longer than the 15 minutes at which back-offs are capped, so Locked must come
    // from the lock itself.
    clock.advance(24h);
    EXPECT_EQ(code(player_email, right), SignInCode::Locked);
    accounts.set_locked(id, false);
    EXPECT_EQ(code(player_email, right), SignInCode::Success);

    // The sixth failure starts a back-off and the clock does not move afterwards, so the success
    // below is owed to the unlock and not to time.
    for (int i = 0; i < 6; ++i)
        code(player_email, "wrong", "203.0.113." + std::to_string(i));
    EXPECT_EQ(code(player_email, right), SignInCode::Locked);
    accounts.set_locked(id, false);
    EXPECT_EQ(code(player_email, right), SignInCode::Success);
}

TEST_F(AccountsTest, ChecksTheAccountAgainOnceItsPasswordIsChecked) {
    passwords.hold = true;
    std::vector<SignInCode> answers;
    accounts.sign_in({player_email, right, "192.0.2.1", true},
                     [&](SignInResult result) { answers.push_back(result.code); });
    accounts.sign_in({player_email, right, "192.0.2.1", true},
                     [&](SignInResult result) { answers.push_back(result.code); });
    EXPECT_TRUE(answers.empty()) << "the check is on its way";
    // Locks the account in the store while both password checks are still out. Both passwords are
    // right, so the two Locked answers show that the account is read again after its check.
    store->set_locked(id, true);
    passwords.release_held();
    EXPECT_EQ(answers, (std::vector<SignInCode>{SignInCode::Locked, SignInCode::Locked}));

    // The checker now takes no work. A locked account is still answered as Locked; only once it is
    // unlocked does the missing check show, as try_later.
    passwords.accepting = false;
    EXPECT_EQ(code(player_email, right), SignInCode::Locked);
    store->set_locked(id, false);
    EXPECT_TRUE(sign_in_now(accounts, player_email, right).try_later) << "every check taken";
}

TEST_F(AccountsTest, ASecondSignInRevokesTheFirstToken) {
    std::vector<AccountId> revoked;
    accounts.set_revoked_listener([&](AccountId account) { revoked.push_back(account); });
    auto first = sign_in_now(accounts, player_email, right).token;
    EXPECT_TRUE(revoked.empty());
    auto second = sign_in_now(accounts, player_email, right).token;
    EXPECT_EQ(revoked, std::vector<AccountId>{id});
    EXPECT_FALSE(accounts.account_for_token(first));
    // The replaced token opens nothing but is still known, with the login it came from, so a
    // revoked token can be told from one that was never issued.
    EXPECT_EQ(accounts.token_info(first)->state, TokenState::Revoked);
    EXPECT_EQ(accounts.token_info(first)->login_count, 1);
    EXPECT_EQ(accounts.account_for_token(second)->id, id);
    EXPECT_FALSE(accounts.account_for_token(""));
    EXPECT_FALSE(accounts.account_for_token(std::string(64, '0')));
}

TEST_F(AccountsTest, AnExpiredVerificationOpensNoSession) {
    store->set_verification_required(id, true);
    auto result = sign_in_now(accounts, player_email, right);
    EXPECT_EQ(result.code, SignInCode::Success);
    EXPECT_TRUE(result.account->verification_required);
    // Success does not always bring a token: while verification is due the account is returned
    // without a session.
    EXPECT_TRUE(result.token.empty());
}

TEST_F(AccountsTest, SeedFileCreatesMissingAccountsOnly) {
    auto seeded = apply_seed_text(R"([{"email":"player@test.local","password":"other"},
                                      {"email":"demo@test.local","password":"demo pass","player_name":"Demo","money":777}])",
                                  accounts);
    EXPECT_TRUE(seeded.ok);
    // Only the new address counts as created. The existing account keeps its password, as the
    // refused "other" shows below.
    EXPECT_EQ(seeded.created, 1);
    EXPECT_EQ(store->find_account_by_email("demo@test.local")->money, 777);
    EXPECT_EQ(code(player_email, "other"), SignInCode::WrongPassword);
    EXPECT_EQ(code("demo@test.local", "demo pass"), SignInCode::Success);

    // In turn: not a list, no password, money that is no number, negative money, and text that is
    // not JSON.
    for (auto bad :
         {"{}", "[{\"email\":\"x@y\"}]", "[{\"email\":\"x@y\",\"password\":\"p\",\"money\":\"lots\"}]",
          "[{\"email\":\"x@y\",\"password\":\"p\",\"money\":-1}]", "not json"})
        EXPECT_FALSE(apply_seed_text(bad, accounts).ok) << bad;
}

} // namespace
} // namespace holdem::server::testing
