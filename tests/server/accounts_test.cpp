#include "server/accounts/accounts.h"
#include "server/accounts/seed_file.h"

#include <gtest/gtest.h>

namespace holdem::server {
namespace {

class AccountsTest : public ::testing::Test {
protected:
    AccountsTest()
        : store(open_sqlite_store(":memory:")), accounts(*store, AccountsSettings{5, HashCost::Minimal}) {
        NewAccount fresh;
        fresh.email = "player@test.local";
        fresh.player_name = "Player";
        id = *accounts.create_account(fresh, "right password");
    }

    std::unique_ptr<Store> store;
    Accounts accounts;
    AccountId id = 0;
};

TEST_F(AccountsTest, PasswordsAreStoredAsArgon2idHashes) {
    auto hash = store->find_account(id)->password_hash;
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_EQ(hash.find("right password"), std::string::npos);
}

TEST_F(AccountsTest, SignInCodes) {
    EXPECT_EQ(accounts.sign_in("nobody@test.local", "x", true).code, SignInCode::UnknownId);
    EXPECT_EQ(accounts.sign_in("player@test.local", "wrong", true).code, SignInCode::WrongPassword);
    EXPECT_EQ(accounts.sign_in("player@test.local", "right password", false).code, SignInCode::GameClosed);
    auto result = accounts.sign_in("player@test.local", "right password", true);
    EXPECT_EQ(result.code, SignInCode::Success);
    EXPECT_EQ(result.token.size(), 64u);
    EXPECT_EQ(result.account->login_count, 1);
}

TEST_F(AccountsTest, MoreThanFiveWrongPasswordsLockTheAccount) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(accounts.sign_in("player@test.local", "wrong", true).code, SignInCode::WrongPassword) << i;
    EXPECT_EQ(accounts.sign_in("player@test.local", "wrong", true).code, SignInCode::Locked);
    EXPECT_EQ(accounts.sign_in("player@test.local", "right password", true).code, SignInCode::Locked);
    store->set_locked(id, false);
    EXPECT_EQ(accounts.sign_in("player@test.local", "right password", true).code, SignInCode::Success);
}

TEST_F(AccountsTest, ASecondSignInRevokesTheFirstToken) {
    std::vector<AccountId> revoked;
    accounts.set_revoked_listener([&](AccountId account) { revoked.push_back(account); });
    auto first = accounts.sign_in("player@test.local", "right password", true).token;
    EXPECT_TRUE(revoked.empty());
    auto second = accounts.sign_in("player@test.local", "right password", true).token;
    EXPECT_EQ(revoked, std::vector<AccountId>{id});
    EXPECT_FALSE(accounts.account_for_token(first));
    EXPECT_EQ(accounts.token_info(first)->state, TokenState::Revoked);
    EXPECT_EQ(accounts.token_info(first)->login_count, 1);
    EXPECT_EQ(accounts.account_for_token(second)->id, id);
    EXPECT_FALSE(accounts.account_for_token(""));
    EXPECT_FALSE(accounts.account_for_token(std::string(64, '0')));
}

TEST_F(AccountsTest, AnExpiredVerificationOpensNoSession) {
    store->set_verification_required(id, true);
    auto result = accounts.sign_in("player@test.local", "right password", true);
    EXPECT_EQ(result.code, SignInCode::Success);
    EXPECT_TRUE(result.account->verification_required);
    EXPECT_TRUE(result.token.empty());
}

TEST_F(AccountsTest, SeedFileCreatesMissingAccountsOnly) {
    auto seeded = apply_seed_text(R"([{"email":"player@test.local","password":"other"},
                                      {"email":"demo@test.local","password":"demo pass","player_name":"Demo","money":777}])",
                                  accounts);
    EXPECT_TRUE(seeded.ok);
    EXPECT_EQ(seeded.created, 1);
    EXPECT_EQ(store->find_account_by_email("demo@test.local")->money, 777);
    EXPECT_EQ(accounts.sign_in("player@test.local", "other", true).code, SignInCode::WrongPassword);
    EXPECT_EQ(accounts.sign_in("demo@test.local", "demo pass", true).code, SignInCode::Success);

    for (auto bad :
         {"{}", "[{\"email\":\"x@y\"}]", "[{\"email\":\"x@y\",\"password\":\"p\",\"money\":\"lots\"}]",
          "[{\"email\":\"x@y\",\"password\":\"p\",\"money\":-1}]", "not json"})
        EXPECT_FALSE(apply_seed_text(bad, accounts).ok) << bad;
}

} // namespace
} // namespace holdem::server
