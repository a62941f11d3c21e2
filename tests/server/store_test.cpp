#include "server/store/store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace holdem::server {
namespace {

NewAccount account_with(std::string email, std::int64_t money) {
    NewAccount account;
    account.email = std::move(email);
    account.password_hash = "hash";
    account.player_name = "Player";
    account.money = money;
    return account;
}

TEST(Store, MigratesAFreshDatabaseAndFindsAccountsByEveryKey) {
    auto store = open_sqlite_store(":memory:");
    ASSERT_TRUE(store);
    auto id = store->create_account(account_with("someone@test.local", 500));
    ASSERT_TRUE(id);
    EXPECT_EQ(store->find_account(*id)->money, 500);
    EXPECT_EQ(store->find_account_by_email("SOMEONE@test.local")->id, *id);
    EXPECT_EQ(store->find_account_by_player_name("Player")->id, *id);
    EXPECT_FALSE(store->create_account(account_with("someone@test.local", 1)))
        << "e-mail addresses are unique";
    // Keys are bound, never pasted into SQL.
    EXPECT_FALSE(store->find_account_by_email("' OR '1'='1"));
    EXPECT_FALSE(store->find_account_by_player_name(""));
}

TEST(Store, MoneyGoesToATableAndBackOnlyOnce) {
    auto store = open_sqlite_store(":memory:");
    auto id = *store->create_account(account_with("a@test.local", 1000));
    EXPECT_EQ(store->take_to_table(id, "Free6.1", 1500), MoneyMove::NotEnoughMoney);
    EXPECT_EQ(store->find_account(id)->money, 1000);
    EXPECT_EQ(store->take_to_table(id, "Free6.1", 600), MoneyMove::Done);
    EXPECT_EQ(store->take_to_table(id, "Free6.1", 100), MoneyMove::Done) << "a rebuy adds to the stack";
    EXPECT_EQ(store->find_account(id)->money, 300);
    ASSERT_EQ(store->table_stacks().size(), 1u);
    EXPECT_EQ(store->table_stacks()[0].stack, 700);

    EXPECT_TRUE(store->journal_stack(id, "Free6.1", 900));
    EXPECT_TRUE(store->return_from_table(id, "Free6.1", 900));
    EXPECT_EQ(store->find_account(id)->money, 1200);
    EXPECT_FALSE(store->return_from_table(id, "Free6.1", 900)) << "nothing journalled, nothing paid";
    EXPECT_EQ(store->find_account(id)->money, 1200);
    EXPECT_EQ(store->take_to_table(id, "Free6.1", 0), MoneyMove::Failed);
    EXPECT_EQ(store->take_to_table(id, "Free6.1", -5), MoneyMove::Failed);
}

TEST(Store, ReopeningPaysBackWhatAnUncleanStopLeftOnTables) {
    auto path = (std::filesystem::temp_directory_path() / "holdem_store_test.db").string();
    for (auto suffix : {"", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
    AccountId id = 0;
    {
        auto store = open_sqlite_store(path);
        id = *store->create_account(account_with("a@test.local", 1000));
        ASSERT_EQ(store->take_to_table(id, "Junior9.4", 800), MoneyMove::Done);
        ASSERT_TRUE(store->journal_stack(id, "Junior9.4", 650));
        // The process dies here: no return_from_table.
    }
    auto store = open_sqlite_store(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->find_account(id)->money, 200);
    EXPECT_EQ(store->recover_table_stacks(), 1);
    EXPECT_EQ(store->find_account(id)->money, 850);
    EXPECT_TRUE(store->table_stacks().empty());
    EXPECT_EQ(store->recover_table_stacks(), 0);
    EXPECT_EQ(store->find_account(id)->money, 850);
}

TEST(Store, SignInBookkeeping) {
    auto store = open_sqlite_store(":memory:");
    auto id = *store->create_account(account_with("a@test.local", 0));
    EXPECT_EQ(store->record_successful_login(id), 1);
    EXPECT_EQ(store->record_successful_login(id), 2);
    EXPECT_TRUE(store->set_locked(id, true));
    EXPECT_TRUE(store->find_account(id)->locked);
    EXPECT_TRUE(store->record_result(id, true, 10));
    EXPECT_TRUE(store->record_result(id, false, 2));
    auto account = *store->find_account(id);
    EXPECT_EQ(account.wins, 1);
    EXPECT_EQ(account.losses, 1);
    EXPECT_DOUBLE_EQ(account.experience, 12);
}

TEST(Store, AFreshDatabaseAndItsJournalsAreTheOwnersOnly) {
    namespace fs = std::filesystem;
    const auto path = fs::temp_directory_path() / ("holdem_store_mode_" + std::to_string(getpid()) + ".db");
    const auto remove_all = [&] {
        for (const auto* suffix : {"", "-wal", "-shm"})
            fs::remove(path.string() + suffix);
    };
    remove_all();
    const auto previous_mask = ::umask(022); // what most shells run with
    {
        auto store = open_sqlite_store(path.string());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->create_account(account_with("secret@test.local", 1)));
        for (const auto* suffix : {"", "-wal", "-shm"}) {
            const auto file = path.string() + suffix;
            ASSERT_TRUE(fs::exists(file)) << file;
            EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << file;
        }
    }
    ::umask(previous_mask);
    remove_all();
}

} // namespace
} // namespace holdem::server
