/*
 * Exercises the account store on SQLite through its public calls: account lookup, money moving
 * between an account and a table, hand commitments, sign-in records, mail, file modes and schema
 * migration. Money taken to a table leaves the balance and is kept in a journal entry until it is
 * returned, settled or recovered, and the money tests check both sides of each such move. Tests
 * that need no file open ":memory:", which starts empty each time. The others use files in the
 * temporary directory, because they reopen a database, inspect its permissions or build an old
 * schema first.
 */
#include "server/store/migrations.h"
#include "server/store/sqlite.h"
#include "server/store/store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace holdem::server {
namespace {

// Accounts made here differ in e-mail and money alone. Two of them in one test share the name
// "Player", so look them up by id or e-mail there, not by player name.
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
    // The row was stored in lower case, so this passes only if the e-mail lookup ignores case.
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
    // 1500 is more than the balance of 1000, so the move is refused whole: nothing is taken, not
    // even the part that the account could cover.
    EXPECT_EQ(store->take_to_table(id, "Free6.1", 1500), MoneyMove::NotEnoughMoney);
    EXPECT_EQ(store->find_account(id)->money, 1000);
    EXPECT_EQ(store->take_to_table(id, "Free6.1", 600), MoneyMove::Done);
    // The second move adds to the entry for the same account and table instead of opening another:
    // 600 + 100 = 700 in one entry, and 1000 - 700 = 300 left in the account.
    EXPECT_EQ(store->take_to_table(id, "Free6.1", 100), MoneyMove::Done) << "a rebuy adds to the stack";
    EXPECT_EQ(store->find_account(id)->money, 300);
    ASSERT_EQ(store->table_stacks().size(), 1u);
    EXPECT_EQ(store->table_stacks()[0].stack, 700);

    // Journalling records the result of play and leaves the balance alone. The stack goes from 700
    // to 900, and the return then brings the account to 300 + 900 = 1200.
    EXPECT_TRUE(store->journal_stack(id, "Free6.1", 900));
    EXPECT_TRUE(store->return_from_table(id, "Free6.1", 900));
    EXPECT_EQ(store->find_account(id)->money, 1200);
    EXPECT_FALSE(store->return_from_table(id, "Free6.1", 900)) << "nothing journalled, nothing paid";
    EXPECT_EQ(store->find_account(id)->money, 1200);
    // Zero and negative amounts are told apart from a lack of money. A negative one must not get
    // through, since subtracting -5 from the balance would add 5 to it.
    EXPECT_EQ(store->take_to_table(id, "Free6.1", 0), MoneyMove::Failed);
    EXPECT_EQ(store->take_to_table(id, "Free6.1", -5), MoneyMove::Failed);
}

TEST(Store, ASeatBookedWithNoChipsIsJournalledEmptyUntilItsRebuy) {
    auto store = open_sqlite_store(":memory:");
    auto id = *store->create_account(account_with("a@test.local", 1000));
    EXPECT_TRUE(store->open_table_stack(id, "Free6.1"));
    ASSERT_EQ(store->table_stacks().size(), 1u);
    EXPECT_EQ(store->table_stacks()[0].stack, 0);
    EXPECT_EQ(store->find_account(id)->money, 1000) << "no money moves";
    EXPECT_EQ(store->take_to_table(id, "Free6.1", 400), MoneyMove::Done);
    // Opening again must not reset the entry to zero, or the 400 already taken from the account
    // would be lost from the journal.
    EXPECT_TRUE(store->open_table_stack(id, "Free6.1"));
    EXPECT_EQ(store->table_stacks()[0].stack, 400) << "an entry there stays as it is";
    EXPECT_TRUE(store->return_from_table(id, "Free6.1", 400));
    EXPECT_EQ(store->find_account(id)->money, 1000);

    EXPECT_TRUE(store->open_table_stack(id, "Free6.2"));
    // An entry of zero still counts as an entry, so returning 0 succeeds and removes it. With no
    // entry at all, return_from_table reports false.
    EXPECT_TRUE(store->return_from_table(id, "Free6.2", 0)) << "a booked seat that never rebought leaves";
    EXPECT_TRUE(store->table_stacks().empty());
    EXPECT_EQ(store->find_account(id)->money, 1000);
}

TEST(Store, ReopeningPaysBackWhatAnUncleanStopLeftOnTables) {
    auto path = (std::filesystem::temp_directory_path() / "holdem_store_test.db").string();
    // A database left by an earlier run would already hold this e-mail address, and creating the
    // account would fail. SQLite's write-ahead log and shared-memory files go with it.
    for (auto suffix : {"", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
    AccountId id = 0;
    {
        // The inner scope drops the first store before the same path is opened again, so what the
        // second store sees comes from the file.
        auto store = open_sqlite_store(path);
        id = *store->create_account(account_with("a@test.local", 1000));
        ASSERT_EQ(store->take_to_table(id, "Junior9.4", 800), MoneyMove::Done);
        ASSERT_TRUE(store->journal_stack(id, "Junior9.4", 650));
        // The process dies here: no return_from_table.
    }
    auto store = open_sqlite_store(path);
    ASSERT_TRUE(store);
    // Opening the store pays nothing by itself: the balance is still 1000 - 800 = 200. Recovery
    // then adds the last journalled stack, 650, not the 800 first taken, which gives 850.
    EXPECT_EQ(store->find_account(id)->money, 200);
    EXPECT_EQ(store->recover_table_stacks(), 1);
    EXPECT_EQ(store->find_account(id)->money, 850);
    EXPECT_TRUE(store->table_stacks().empty());
    // Recovery uses up the entries it pays, so running it again finds none and cannot pay twice.
    EXPECT_EQ(store->recover_table_stacks(), 0);
    EXPECT_EQ(store->find_account(id)->money, 850);
}

TEST(Store, ALeaversHandCommitmentLastsUntilTheHandEndsOrIsVoid) {
    auto store = open_sqlite_store(":memory:");
    auto leaver = *store->create_account(account_with("a@test.local", 1000));
    auto stayer = *store->create_account(account_with("b@test.local", 1000));
    for (auto id : {leaver, stayer})
        ASSERT_EQ(store->take_to_table(id, "Free6.1", 800), MoneyMove::Done);
    // The leaver put 300 into the hand: 500 comes back now, 300 stays journalled.
    ASSERT_TRUE(store->return_from_table(leaver, "Free6.1", 500, 300));
    // 1000 - 800 + 500 = 700. The other 300 is now listed by hand_commitments().
    EXPECT_EQ(store->find_account(leaver)->money, 700);
    ASSERT_EQ(store->hand_commitments().size(), 1u);
    EXPECT_EQ(store->hand_commitments()[0].stack, 300);

    // Void: the commitment goes back, once.
    EXPECT_TRUE(store->return_hand_commitments("Free6.1"));
    // The second call finds nothing to pay and still reports success, unlike a repeated
    // return_from_table. The balance shows one payment: 700 + 300 = 1000, not 1300.
    EXPECT_TRUE(store->return_hand_commitments("Free6.1"));
    EXPECT_EQ(store->find_account(leaver)->money, 1000);

    // Settled: the stayer's stack is journalled and the commitment ends without a payment.
    ASSERT_TRUE(store->take_to_table(leaver, "Free6.1", 400) == MoneyMove::Done);
    // The leaver goes all in: 600 stays in the account, nothing comes back now, and the whole 400
    // remains committed to the hand.
    ASSERT_TRUE(store->return_from_table(leaver, "Free6.1", 0, 400));
    // The stayer wins the leaver's chips: 800 + 400 = 1200. Writing the new stack and ending the
    // commitment belong together, or the 400 would exist twice or not at all.
    EXPECT_TRUE(store->settle_hand("Free6.1", {{stayer, 1200}}));
    EXPECT_TRUE(store->hand_commitments().empty());
    EXPECT_EQ(store->table_stacks()[0].stack, 1200);
    // The stayer's stack is the one entry left. The leaver keeps 600 and the stayer gets 200 +
    // 1200 = 1400, so the two still hold the 2000 they began with.
    EXPECT_EQ(store->recover_table_stacks(), 1);
    EXPECT_EQ(store->find_account(leaver)->money, 600);
    EXPECT_EQ(store->find_account(stayer)->money, 1400);
}

TEST(Store, RecoveryPaysBackHandCommitmentsToo) {
    auto store = open_sqlite_store(":memory:");
    auto id = *store->create_account(account_with("a@test.local", 1000));
    ASSERT_EQ(store->take_to_table(id, "Free6.1", 800), MoneyMove::Done);
    ASSERT_TRUE(store->return_from_table(id, "Free6.1", 500, 300));
    ASSERT_EQ(store->take_to_table(id, "Free6.2", 600), MoneyMove::Done);
    // The count covers a stack and a commitment. The account is down to 1000 - 800 + 500 - 600 =
    // 100, and 600 + 300 brings it back to 1000.
    EXPECT_EQ(store->recover_table_stacks(), 2);
    EXPECT_EQ(store->find_account(id)->money, 1000);
    EXPECT_TRUE(store->hand_commitments().empty());
}

TEST(Store, SignInBookkeeping) {
    auto store = open_sqlite_store(":memory:");
    auto id = *store->create_account(account_with("a@test.local", 0));
    // The value returned is the count including this sign-in, so the first one gives 1.
    EXPECT_EQ(store->record_successful_login(id), 1);
    EXPECT_EQ(store->record_successful_login(id), 2);
    EXPECT_TRUE(store->set_locked(id, true));
    EXPECT_TRUE(store->find_account(id)->locked);
    // The flag picks which counter goes up, wins or losses, while the experience is added either
    // way: 10 + 2 = 12.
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
    // With this mask a file created with default modes would be readable by everyone, so the
    // owner-only result below has to come from the store. The mask belongs to the whole process,
    // hence the saved value.
    const auto previous_mask = ::umask(022); // what most shells run with
    {
        auto store = open_sqlite_store(path.string());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->create_account(account_with("secret@test.local", 1)));
        // The files are checked while the store is open, because SQLite normally deletes the -wal
        // and -shm files when the last connection closes.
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

TEST(Store, AMailBoxHoldsTheAccountsUnexpiredMailNewestFirst) {
    auto store = open_sqlite_store(":memory:");
    auto id = *store->create_account(account_with("one@test.local", 0));
    auto other = *store->create_account(account_with("two@test.local", 0));
    auto mail = [&](AccountId recipient, std::string subject, std::int64_t sent_at, std::int64_t expires_at) {
        return *store->add_mail(
            {0, recipient, "Operator", std::move(subject), "body", sent_at, expires_at, true});
    };
    auto older = mail(id, "older", 100, 1000);
    auto newer = mail(id, "newer", 200, 1000);
    mail(id, "expired", 300, 500);
    mail(other, "not mine", 400, 1000);

    // Expiry is exclusive: at 500 the mail that expires at 500 is already gone, at 499 it still
    // shows and makes three, and at 1000 the remaining two go as well. The other account's mail is
    // in none of these boxes.
    auto box = store->mail_box(id, 500);
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0].id, newer);
    EXPECT_EQ(box[0].subject, "newer");
    EXPECT_EQ(box[0].sender_name, "Operator");
    EXPECT_FALSE(box[0].read) << "new mail is unread";
    EXPECT_EQ(box[1].id, older);
    EXPECT_EQ(store->mail_box(id, 499).size(), 3u);
    EXPECT_TRUE(store->mail_box(id, 1000).empty());
}

// A database of the first schema keeps its accounts; a block that still stands counts from the
// migration, since its start was not kept.
TEST(Store, MigratingTheFirstSchemaKeepsAStandingBlock) {
    const auto path =
        (std::filesystem::temp_directory_path() / ("holdem_migrate_" + std::to_string(getpid()) + ".db"))
            .string();
    std::filesystem::remove(path);
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    {
        auto db = Database::open(path);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute_fixed(schema_migrations()[0]));
        // SQLite keeps this number in the database file. It marks the first migration as done, so
        // that opening the store continues from the second.
        ASSERT_TRUE(db->execute_fixed("PRAGMA user_version = 1;"));
        // The address is bound once as ?1 and fills both email and unique_id, which keeps
        // unique_id different in the two rows.
        auto insert =
            db->prepare("INSERT INTO accounts (email, password_hash, unique_id, play_blocked_until) "
                        "VALUES (?1, 'h', ?1, ?2)");
        ASSERT_TRUE(insert.bind(1, std::string_view("blocked@test.local")).bind(2, now + 3600).run());
        auto lifted =
            db->prepare("INSERT INTO accounts (email, password_hash, unique_id, play_blocked_until) "
                        "VALUES (?1, 'h', ?1, ?2)");
        ASSERT_TRUE(lifted.bind(1, std::string_view("lifted@test.local")).bind(2, now - 3600).run());
    }
    {
        auto store = open_sqlite_store(path);
        ASSERT_TRUE(store);
        const auto blocked = store->find_account_by_email("blocked@test.local")->play_block;
        EXPECT_EQ(blocked.until, now + 3600);
        // The migration reads the clock itself, so the start is checked as a range: not before the
        // time taken above, with 60 seconds of room for a slow machine.
        EXPECT_GE(blocked.from, now);
        EXPECT_LE(blocked.from, now + 60);
        // This block ended an hour before the migration, so it is given no start.
        EXPECT_EQ(store->find_account_by_email("lifted@test.local")->play_block.from, 0);
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
}

} // namespace
} // namespace holdem::server
