// The table play behind the real dispatcher and room registry: clients that answer as the table
// screen does play whole hands, and a void hand gives every committed chip back.

#include "server/accounts/accounts.h"
#include "server/rooms/room_registry.h"
#include "server/session/dispatcher.h"
#include "server/store/store.h"
#include "server/table/table_wiring.h"
#include "server/util/clock.h"
#include "tests/server/inline_password_checker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace holdem::server::table {
namespace {

using namespace engine;

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

class RecordingOutbox final : public Outbox {
public:
    void emit(ConnectionId connection, std::string_view event, const Json& payload) override {
        sent.push_back({connection, std::string(event), payload});
    }
    void close(ConnectionId) override {}
    struct Item {
        ConnectionId connection;
        std::string event;
        Json payload;
    };
    std::vector<Item> sent;
};

struct Player {
    AccountId id = 0;
    std::string name;
    std::string token;
    ConnectionId connection = 0;
    int seat = -1;
    std::string room;
};

class Server {
public:
    explicit Server(const std::string& db)
        : store(open_sqlite_store(db)),
          accounts(*store, AccountsSettings{5, HashCost::Minimal}, clock, passwords),
          rooms(*store, outbox, clock, table_play_factory(instant(), *store, records, clock), {30s, 0ms, 5},
                control),
          dispatcher(session(), accounts, rooms, outbox, clock, control) {
        for (auto name : table_packets())
            dispatcher.register_table_event(name);
    }

    static TableSettings instant() {
        TableSettings settings;
        settings.timing.handshake_bound = 2s;
        settings.timing.ready_bound = 2s;
        settings.timing.bot_think = 0ms;
        return settings;
    }
    static SessionSettings session() {
        SessionSettings settings;
        settings.accepted_versions = {"1.0.0"};
        settings.max_packets_per_second = 100000;
        return settings;
    }

    Player join(const std::string& name, std::int64_t money, std::int64_t buy_in) {
        Player p;
        p.name = name;
        NewAccount fresh;
        fresh.email = name + "@test.local";
        fresh.player_name = name;
        fresh.money = money;
        p.id = *accounts.create_account(fresh, "secret-" + name);
        p.token = server::testing::sign_in_now(accounts, fresh.email, "secret-" + name).token;
        p.connection = next_connection++;
        dispatcher.on_connected(p.connection);
        send(p, "USER_CONNECT", {{"AccountID", std::to_string(p.id)}, {"Name", name}, {"Token", p.token}});
        send(p, "Join OR Creat",
             {{"AccountID", std::to_string(p.id)},
              {"CharacterID", "1"},
              {"Type", "6"},
              {"MaxMember", "6"},
              {"RoomRank", "Free"},
              {"Blind", "2000"},
              {"BuyIn", "100000"},
              {"Name", name},
              {"Money", std::to_string(buy_in)},
              {"Fast", "True"},
              {"IsAnte", "False"}});
        for (const auto& item : outbox.sent)
            if (item.connection == p.connection && item.event == "Join OR Creat") {
                p.seat = item.payload.value("Room_Index", -1);
                p.room = item.payload.value("Room_ID", "");
            }
        return p;
    }

    void send(const Player& p, const std::string& event, Json payload) {
        dispatcher.on_event(p.connection, event, Json::array({payload}));
    }
    // The table packet as the client builds it: room, account, name and seat as strings.
    void table(const Player& p, const std::string& event, Json extra = Json::object()) {
        Json payload{{"RoomID", p.room},
                     {"AccountID", std::to_string(p.id)},
                     {"Name", p.name},
                     {"Index", std::to_string(p.seat)}};
        for (auto& [k, v] : extra.items())
            payload[k] = v;
        send(p, event, payload);
    }
    std::int64_t money(const Player& p) { return store->find_account(p.id)->money; }

    ManualClock clock;
    server::testing::InlinePasswordChecker passwords;
    RecordingOutbox outbox;
    GameControl control;
    TableRecords records{LimitRule{}};
    std::unique_ptr<Store> store;
    Accounts accounts;
    RoomRegistry rooms;
    Dispatcher dispatcher;
    ConnectionId next_connection = 1;
};

// Answers table events the way the table screen does; calls or checks every turn.
struct ScriptedTable {
    Server& server;
    std::vector<Player*> players;
    int hands_ended = 0;
    int showdowns = 0;
    int hand_limit = 1 << 30;
    bool play_turns = true;
    std::size_t read = 0;

    void pump() {
        while (read < server.outbox.sent.size() && hands_ended < hand_limit) {
            const auto item = server.outbox.sent[read++];
            for (Player* p : players)
                if (p->connection == item.connection)
                    react(*p, item.event, item.payload);
        }
    }

    void react(Player& p, const std::string& event, const Json& e) {
        if (event == "PlayerList" && e.contains("END"))
            server.table(p, "Ready", {{"Participation", "Participation"}});
        else if (event == "All Ready")
            server.table(p, "Set Blind");
        else if (event == "Set Blind")
            server.table(p, "CardSetting");
        else if (event == "CardSetting" && e.value("IsPlay", false))
            server.table(p, "GameStart");
        else if (play_turns && (event == "GameStart" || event == "Betting") && e.value("Index", -1) == p.seat)
            server.table(p, "Betting",
                         {{"BettingType", "CALL"},
                          {"BettingMoney", std::to_string(e.value("TopMoney", 0))},
                          {"Money", "0"}});
        else if (event == "RoundEnd" && !e.contains("EndType"))
            server.table(p, "RoundStart");
        else if (event == "GameEnd" || event == "FoldEnd" || (event == "RoundEnd" && e.contains("EndType"))) {
            if (p.seat == players.front()->seat) {
                ++hands_ended;
                showdowns += event != "FoldEnd";
            }
            server.table(p, "RoomTableClear");
        } else if (event == "RoomTableClear")
            server.table(p, "Ready", {{"Participation", "Participation"}});
    }
};

const Json* last_event(const Server& server, const std::string& name) {
    for (auto it = server.outbox.sent.rbegin(); it != server.outbox.sent.rend(); ++it)
        if (it->event == name)
            return &it->payload;
    return nullptr;
}

class ServerIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        db = (std::filesystem::temp_directory_path() / ("holdem_engine_" + std::to_string(getpid()) + ".db"))
                 .string();
        std::filesystem::remove(db);
    }
    void TearDown() override {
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
    for (Player* p : table.players) {
        total += server.money(*p);
        for (const auto& entry : server.store->table_stacks())
            if (entry.account == p->id)
                total += entry.stack;
    }
    EXPECT_EQ(total, 3'000'000);

    // Every hand is in each player's history, with the player's own cards.
    const auto log = server.records.hand_log.load_holdem_log(std::to_string(a.id));
    const auto& hands = log["LoadHoldemLog"]["GameData"];
    ASSERT_GE(hands.size(), 5u);
    EXPECT_EQ(hands[0]["GameLog"]["UserHandCard"][std::to_string(a.id)].size(), 2u);
}

TEST_F(ServerIntegration, AHandCutShortByACrashReturnsEveryCommittedChip) {
    {
        Server server(db);
        Player a = server.join("Alice", 1'000'000, 200000);
        Player b = server.join("Bob", 1'000'000, 200000);
        ScriptedTable table{server, {&a, &b}};
        table.play_turns = false;
        for (Player* p : table.players)
            server.table(*p, "PlayerList");
        table.pump();
        // Somebody raises; the process dies before the hand settles.
        const Json* start = last_event(server, "GameStart");
        ASSERT_TRUE(start);
        Player& first = start->value("Index", -1) == a.seat ? a : b;
        server.table(first, "Betting", {{"BettingType", "RAISE"}, {"BettingMoney", "50000"}, {"Money", "0"}});
        EXPECT_EQ(server.money(a) + server.money(b), 1'600'000);
        // The process dies here: nothing closes the rooms, the journal stays behind.
    }
    auto store = open_sqlite_store(db);
    EXPECT_EQ(store->recover_table_stacks(), 2);
    std::int64_t total = 0;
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
    server.rooms.close_all();
    EXPECT_EQ(server.money(a), 1'000'000);
    EXPECT_EQ(server.money(b), 1'000'000);
}

// Three players; the first to act raises and leaves ("Room Exit") while the other two play on.
// Returns the leaver.
Player& raise_and_leave(Server& server, ScriptedTable& table) {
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

class LeaverThenStop : public ServerIntegration, public ::testing::WithParamInterface<Stop> {};

TEST_P(LeaverThenStop, GivesTheLeaverBackWhatItLeftInTheVoidHand) {
    std::vector<AccountId> ids;
    {
        Server server(db);
        Player a = server.join("Alice", 1'000'000, 200000);
        Player b = server.join("Bob", 1'000'000, 200000);
        Player c = server.join("Cleo", 1'000'000, 200000);
        ids = {a.id, b.id, c.id};
        ScriptedTable table{server, {&a, &b, &c}};
        table.play_turns = false;
        Player& leaver = raise_and_leave(server, table);
        EXPECT_EQ(server.money(leaver), 950'000) << "the chips behind go back at once";
        ASSERT_EQ(server.store->hand_commitments().size(), 1u);
        EXPECT_EQ(server.store->hand_commitments()[0].stack, 50'000);
        if (GetParam() == Stop::Shutdown)
            server.rooms.close_all();
        // On a crash the process dies here: nothing closes the rooms.
    }
    auto store = open_sqlite_store(db);
    store->recover_table_stacks();
    for (AccountId id : ids)
        EXPECT_EQ(store->find_account(id)->money, 1'000'000) << "account " << id;
    EXPECT_TRUE(store->hand_commitments().empty());
}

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
    std::erase(table.players, &leaver);
    table.play_turns = true;
    table.hand_limit = 1;
    for (int tick = 0; tick < 200 && table.hands_ended < 1; ++tick) {
        table.pump();
        server.clock.advance(100ms);
        server.rooms.advance();
    }
    ASSERT_EQ(table.hands_ended, 1);
    EXPECT_TRUE(server.store->hand_commitments().empty()) << "the raise went to the pot's winner";
    server.rooms.close_all();
    EXPECT_EQ(server.money(a) + server.money(b) + server.money(c), 3'000'000);
    EXPECT_EQ(server.money(leaver), 950'000);
}

} // namespace
} // namespace holdem::server::table
