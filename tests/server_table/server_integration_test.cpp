// The table play behind the real dispatcher and room registry: clients that answer as the table
// screen does play whole hands, and a void hand gives every committed chip back.

#include "tests/server_table/table_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace holdem::server::table {
namespace {

using namespace engine;
using namespace testing;

// The database is a real file because the crash tests open it a second time after their Server is
// gone. The process ID in its name keeps test processes that run side by side apart.
class ServerIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        db = (std::filesystem::temp_directory_path() / ("holdem_engine_" + std::to_string(getpid()) + ".db"))
                 .string();
        std::filesystem::remove(db);
    }
    void TearDown() override {
        // In write-ahead mode SQLite keeps its log and shared memory in two more files beside the
        // database.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(db + suffix);
    }
    std::string db;
};

TEST_F(ServerIntegration, ThreeClientsPlayHandsToTheShowdownAndChipsAddUp) {
    Server server(db);
    Player a = server.join("Alice", 1'000'000, 200000);
    Player b = server.join("Bob", 1'000'000, 200000);
    Player c = server.join("Cleo", 1'000'000, 200000);
    ASSERT_GE(a.seat, 0);
    ASSERT_EQ(a.room, b.room);
    ASSERT_EQ(a.room, c.room);
    ScriptedTable table{server, {&a, &b, &c}};
    table.hand_limit = 5;
    for (Player* p : table.players)
        server.table(*p, "PlayerList");
    // At most 2,000 ticks of 100 ms, or 200 s of table time, so a stuck table fails the test
    // instead of hanging it. The second pump() answers what the time step brought about before the
    // clock moves again.
    for (int tick = 0; tick < 2000 && table.hands_ended < 5; ++tick) {
        table.pump();
        server.clock.advance(100ms);
        server.rooms.advance();
        table.pump();
    }
    EXPECT_GE(table.hands_ended, 5);
    EXPECT_GE(table.showdowns, 1) << "calling stations reach the showdown";

    // Money is only ever moved between the accounts and the table.
    std::int64_t total = 0;
    // Each player counts with the money left in the account plus the stack the store holds for the
    // table. Who won is left open; only the sum of 3 x 1,000,000 is fixed.
    for (Player* p : table.players) {
        total += server.money(*p);
        for (const auto& entry : server.store->table_stacks())
            if (entry.account == p->id)
                total += entry.stack;
    }
    EXPECT_EQ(total, 3'000'000);

    // Every hand is in each player's history, with the player's own cards.
    const auto log = server.records.hand_log.load_holdem_log(*server.store, std::to_string(a.id));
    const auto& hands = log["LoadHoldemLog"]["GameData"];
    ASSERT_GE(hands.size(), 5u);
    // The cards are keyed by account ID, not by seat, and the two entries are the player's hole
    // cards.
    EXPECT_EQ(hands[0]["GameLog"]["UserHandCard"][std::to_string(a.id)].size(), 2u);
}

TEST_F(ServerIntegration, AHandCutShortByACrashReturnsEveryCommittedChip) {
    {
        Server server(db);
        Player a = server.join("Alice", 1'000'000, 200000);
        Player b = server.join("Bob", 1'000'000, 200000);
        ScriptedTable table{server, {&a, &b}};
        // No scripted turns, so the hand stops at its first decision and the test makes it.
        table.play_turns = false;
        for (Player* p : table.players)
            server.table(*p, "PlayerList");
        table.pump();
        // Somebody raises; the process dies before the hand settles.
        const Json* start = last_event(server, "GameStart");
        ASSERT_TRUE(start);
        // Index in "GameStart" is the seat that opens the betting; a raise from the other seat
        // would not be taken.
        Player& first = start->value("Index", -1) == a.seat ? a : b;
        server.table(first, "Betting", {{"BettingType", "RAISE"}, {"BettingMoney", "50000"}, {"Money", "0"}});
        // 2 x (1,000,000 - 200,000) = 1,600,000: a bet moves chips at the table and leaves the
        // accounts alone.
        EXPECT_EQ(server.money(a) + server.money(b), 1'600'000);
        // The process dies here: nothing closes the rooms, the journal stays behind.
    }
    auto store = open_sqlite_store(db);
    // Two stacks are paid back, one per player. The sum below then has to include the blinds and
    // the 50,000 raise again.
    EXPECT_EQ(store->recover_table_stacks(), 2);
    std::int64_t total = 0;
    // The first two accounts of a new database have the IDs 1 and 2. One that is not found adds
    // nothing, and the sum falls short.
    for (AccountId id : {AccountId{1}, AccountId{2}})
        if (auto account = store->find_account(id))
            total += account->money;
    EXPECT_EQ(total, 2'000'000);
}

TEST_F(ServerIntegration, ShutdownVoidsTheHandInProgress) {
    Server server(db);
    Player a = server.join("Alice", 1'000'000, 200000);
    Player b = server.join("Bob", 1'000'000, 200000);
    ScriptedTable table{server, {&a, &b}};
    table.play_turns = false;
    for (Player* p : table.players)
        server.table(*p, "PlayerList");
    table.pump();
    const Json* start = last_event(server, "GameStart");
    ASSERT_TRUE(start);
    Player& first = start->value("Index", -1) == a.seat ? a : b;
    server.table(first, "Betting", {{"BettingType", "RAISE"}, {"BettingMoney", "50000"}, {"Money", "0"}});
    // The room closes with a raise on the table. Each player is checked alone, since a right sum
    // could still hide chips paid to the wrong one.
    server.rooms.close_all();
    EXPECT_EQ(server.money(a), 1'000'000);
    EXPECT_EQ(server.money(b), 1'000'000);
}

// Three players; the first to act raises and leaves ("Room Exit") while the other two play on.
// Returns the leaver.
Player& raise_and_leave(Server& server, ScriptedTable& table) {
    // Needs play_turns off, or a scripted client could act before the raise. The leaver stays in
    // table.players, so a test that goes on pumping has to take it out first.
    for (Player* p : table.players)
        server.table(*p, "PlayerList");
    table.pump();
    const Json* start = last_event(server, "GameStart");
    EXPECT_TRUE(start);
    const int first_seat = start ? start->value("Index", -1) : -1;
    Player& leaver = **std::find_if(table.players.begin(), table.players.end(),
                                    [&](const Player* p) { return p->seat == first_seat; });
    server.table(leaver, "Betting", {{"BettingType", "RAISE"}, {"BettingMoney", "50000"}, {"Money", "0"}});
    server.send(leaver, "Room Exit",
                {{"RoomID", leaver.room},
                 {"AccountID", std::to_string(leaver.id)},
                 {"Index", std::to_string(leaver.seat)}});
    return leaver;
}

enum class Stop { Crash, Shutdown };

// One body for both ways to stop: the players must end with the same money whether close_all()
// settled the room or the recovery on the reopened store did.
class LeaverThenStop : public ServerIntegration, public ::testing::WithParamInterface<Stop> {};

TEST_P(LeaverThenStop, GivesTheLeaverBackWhatItLeftInTheVoidHand) {
    std::vector<AccountId> ids;
    {
        Server server(db);
        Player a = server.join("Alice", 1'000'000, 200000);
        Player b = server.join("Bob", 1'000'000, 200000);
        Player c = server.join("Cleo", 1'000'000, 200000);
        // Kept outside the inner scope, because the players are gone when the store is read again.
        ids = {a.id, b.id, c.id};
        ScriptedTable table{server, {&a, &b, &c}};
        table.play_turns = false;
        Player& leaver = raise_and_leave(server, table);
        // 1,000,000 - 200,000 + (200,000 - 50,000) = 950,000. The raised 50,000 is kept in the
        // store as a commitment while the hand is undecided.
        EXPECT_EQ(server.money(leaver), 950'000) << "the chips behind go back at once";
        ASSERT_EQ(server.store->hand_commitments().size(), 1u);
        EXPECT_EQ(server.store->hand_commitments()[0].stack, 50'000);
        if (GetParam() == Stop::Shutdown)
            server.rooms.close_all();
        // On a crash the process dies here: nothing closes the rooms.
    }
    auto store = open_sqlite_store(db);
    // Run after the shutdown as well: if it paid a second time what close_all() had already
    // returned, an account would hold more than 1,000,000.
    store->recover_table_stacks();
    for (AccountId id : ids)
        EXPECT_EQ(store->find_account(id)->money, 1'000'000) << "account " << id;
    EXPECT_TRUE(store->hand_commitments().empty());
}

// Names the two runs by their case instead of by a number.
INSTANTIATE_TEST_SUITE_P(Stops, LeaverThenStop, ::testing::Values(Stop::Crash, Stop::Shutdown),
                         [](const auto& info) { return info.param == Stop::Crash ? "Crash" : "Shutdown"; });

TEST_F(ServerIntegration, ALeaversCommitmentEndsWithTheHand) {
    Server server(db);
    Player a = server.join("Alice", 1'000'000, 200000);
    Player b = server.join("Bob", 1'000'000, 200000);
    Player c = server.join("Cleo", 1'000'000, 200000);
    ScriptedTable table{server, {&a, &b, &c}};
    table.play_turns = false;
    Player& leaver = raise_and_leave(server, table);
    // Otherwise pump() would go on answering for a player who has left. The vector holds pointers
    // to the test's own players, so `leaver` stays valid after the erase.
    std::erase(table.players, &leaver);
    table.play_turns = true;
    table.hand_limit = 1;
    // One hand gets at most 200 x 100 ms = 20 s of table time.
    for (int tick = 0; tick < 200 && table.hands_ended < 1; ++tick) {
        table.pump();
        server.clock.advance(100ms);
        server.rooms.advance();
    }
    ASSERT_EQ(table.hands_ended, 1);
    EXPECT_TRUE(server.store->hand_commitments().empty()) << "the raise went to the pot's winner";
    server.rooms.close_all();
    // The 50,000 the leaver lacks is with the other two: 950,000 + 2,050,000 = 3,000,000.
    EXPECT_EQ(server.money(a) + server.money(b) + server.money(c), 3'000'000);
    EXPECT_EQ(server.money(leaver), 950'000);
}

} // namespace
} // namespace holdem::server::table
