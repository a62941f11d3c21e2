/*
 * Records wins and losses at chosen Unix times and reads the resulting play block back from the
 * account. A LimitRule gives the loss allowed, the period in seconds over which results are
 * summed, and the length of the block. The later tests carry the block through the two endpoints
 * that report it, a reopened database and a refused table join.
 */
#include "server/table/play_limits.h"
#include "tests/server/fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace holdem::server::testing {
namespace {

using table::LimitRule;
using table::PlayLimits;

// Gives each test an in-memory store with one account, so recorded results cannot carry over
// between tests.
class PlayLimitsTest : public ::testing::Test {
protected:
    PlayLimitsTest() : store(open_sqlite_store(":memory:")) {
        NewAccount fresh;
        fresh.email = "p@test.local";
        fresh.password_hash = "x";
        id = *store->create_account(fresh);
    }

    // Results are recorded under a text id, which is why the account number is converted here.
    void record(const PlayLimits& limits, std::int64_t net, std::int64_t at) {
        limits.record_result(*store, std::to_string(id), net, at);
    }
    // Reads the account afresh on each call, so a check sees what the last record wrote.
    PlayBlock block() { return store->find_account(id)->play_block; }

    std::unique_ptr<Store> store;
    AccountId id = 0;
};

TEST_F(PlayLimitsTest, LossesBeyondTheLimitWithinThePeriodBlockPlayAndANewPeriodStartsAfter) {
    const PlayLimits limits(LimitRule{1000, 3600, 7200});
    record(limits, -600, 100);
    record(limits, -600, 4000); // the first loss has left the period
    // 100 lies 3900 seconds before 4000, outside the 3600 second period, so only one loss of 600
    // counts.
    EXPECT_FALSE(block().stands_at(4000));
    // The losses at 4000 and 4100 add up to 1100, past the limit of 1000, so the block starts with
    // this result.
    record(limits, -500, 4100);
    EXPECT_EQ(block().from, 4100);
    EXPECT_EQ(block().until, 4100 + 7200);

    record(limits, -5000, 5000); // while blocked nothing is counted
    EXPECT_EQ(block().until, 4100 + 7200);
    // The end is exclusive: at 11300 itself play is allowed again.
    EXPECT_FALSE(block().stands_at(4100 + 7200));
    record(limits, -600, 11400); // losses from before the block are gone
    EXPECT_FALSE(block().stands_at(11400));
    // 600 and 401 make 1001, one past the limit.
    record(limits, -401, 11500);
    EXPECT_EQ(block().from, 11500);
}

TEST_F(PlayLimitsTest, WinsOffsetLossesAndOnlyAccountNumbersAreCounted) {
    const PlayLimits limits(LimitRule{1000, 3600, 7200});
    record(limits, -800, 10);
    record(limits, 500, 20);
    record(limits, -700, 30);
    EXPECT_FALSE(block().stands_at(30)) << "a net loss of 1000 is the limit, not past it";
    // A bot's id, an account number with a trailing letter and a number without an account must
    // all leave the sum alone, though a million would pass the limit at once.
    limits.record_result(*store, "bot-1", -1'000'000, 40);
    limits.record_result(*store, std::to_string(id) + "x", -1'000'000, 40);
    limits.record_result(*store, "999", -1'000'000, 40);
    EXPECT_FALSE(block().stands_at(40));
    // The sum still stands at exactly 1000, so a loss of 1 is enough to block.
    record(limits, -1, 50);
    EXPECT_TRUE(block().stands_at(50));
}

TEST_F(PlayLimitsTest, NoLimitNeverBlocks) {
    const PlayLimits limits(LimitRule{});
    record(limits, -1'000'000'000, 0);
    EXPECT_FALSE(block().stands_at(0));
}

TEST_F(PlayLimitsTest, BothEndpointsReportTheBlockInUtc) {
    Account account = *store->find_account(id);
    EXPECT_EQ(table::player_limit(account, 100), (Json{{"retCode", 1}, {"Limit_Time", 0}}));
    EXPECT_EQ(table::player_limit_info(account, 100), (Json{{"retCode", 1}}));

    // The block lasts 3 hours and 59 seconds; Time reports 3, so the odd seconds are not rounded
    // up to another hour.
    account.play_block = {1'800'000'000, 1'800'000'000 + 3 * 3600 + 59};
    EXPECT_EQ(table::player_limit(account, 1'800'000'000)["Limit_Time"], 1);
    EXPECT_EQ(table::player_limit_info(account, 1'800'000'000), (Json{{"retCode", 1},
                                                                      {"Start_Time", "2027-01-15 08:00:00"},
                                                                      {"End_Time", "2027-01-15 11:00:59"},
                                                                      {"Time", 3}}));
    // Asked at the very end of the block, the endpoint reports none.
    EXPECT_EQ(table::player_limit_info(account, account.play_block.until), (Json{{"retCode", 1}}));
}

TEST(PlayLimits, TheBlockAndTheCountedLossesSurviveARestart) {
    const auto path =
        std::filesystem::temp_directory_path() / ("holdem_play_limits_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(path);
    const PlayLimits limits(LimitRule{1000, 3600, 7200});
    AccountId id = 0;
    {
        auto store = open_sqlite_store(path.string());
        NewAccount fresh;
        fresh.email = "p@test.local";
        fresh.password_hash = "x";
        id = *store->create_account(fresh);
        limits.record_result(*store, std::to_string(id), -600, 100);
    }
    {
        auto store = open_sqlite_store(path.string());
        // The 600 lost before the store was reopened must still count: with this loss it makes
        // 1200, and the block starts at 200.
        limits.record_result(*store, std::to_string(id), -600, 200);
        EXPECT_EQ(store->find_account(id)->play_block.from, 200);
    }
    auto store = open_sqlite_store(path.string());
    EXPECT_TRUE(store->find_account(id)->play_block.stands_at(300));
    // Closes the database before its files are deleted, including the two companions SQLite keeps
    // in write-ahead mode.
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
}

TEST(PlayLimits, JoinsAreRefusedWhileTheLossLimitsBlockStands) {
    GameLogic logic;
    auto player = logic.signed_in("Player");
    auto connection = logic.bind(player);
    // The block lasts 3600 seconds, so advancing the clock by one hour below lands exactly on its
    // end, where joining works again.
    const PlayLimits limits(LimitRule{1000, 3600, 3600});
    limits.record_result(*logic.store, std::to_string(player.id), -1001, logic.clock.unix_seconds());
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["Room_ID"], "Fail");

    logic.clock.advance(std::chrono::hours(1));
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
    EXPECT_EQ(only_event(logic.outbox.take(connection)).payload["User_Chips"], 100'000);
}

} // namespace
} // namespace holdem::server::testing
