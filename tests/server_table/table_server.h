/*
 * Joins a SQLite store, accounts, the room registry and the dispatcher in one Server that a test
 * talks to as clients do. A request enters through send, and what the server emits is appended to
 * outbox.sent, where the helpers look for answers. ScriptedTable closes the loop: pump walks that
 * log and react sends the next packet, which may append more. Nothing here moves the clock, so a
 * test that waits for a time-out must advance it and then pump again.
 */
#pragma once

// The table play behind the real dispatcher and room registry, in one process with a manual clock:
// players are connections that send what the client sends, and every event sent is recorded.

#include "server/accounts/accounts.h"
#include "server/rooms/room_registry.h"
#include "server/session/dispatcher.h"
#include "server/store/store.h"
#include "server/table/table_wiring.h"
#include "server/util/clock.h"
#include "tests/server/inline_password_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace holdem::server::table::testing {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// The buy-in of the table `Server::join` seats at, and the money the tests' accounts hold.
inline constexpr std::int64_t table_buy_in = 100'000;
inline constexpr std::int64_t account_money = 1'000'000;

class RecordingOutbox final : public Outbox {
public:
    void emit(ConnectionId connection, std::string_view event, const Json& payload) override {
        sent.push_back({connection, std::string(event), payload});
    }
    // A close requested by the server leaves no trace in the log.
    void close(ConnectionId) override {}
    struct Item {
        ConnectionId connection;
        std::string event;
        Json payload;
    };
    // Positions in this log are kept elsewhere, as ScriptedTable::read and the `from` arguments,
    // so it should only grow while those are in use.
    std::vector<Item> sent;
};

// The account fields and connection come from enter; seat, room and joined are filled from a join
// answer and stay as they were until the next one is read.
struct Player {
    AccountId id = 0;
    std::string name;
    std::string token;
    ConnectionId connection = 0;
    int seat = -1; // the "Room_Index" of the join's answer: the table size for a watcher
    std::string room;
    Json joined; // the join's answer
};

class Server {
public:
    explicit Server(const std::string& db, RoomRules rules = {30s, 0ms, 5})
        : store(open_sqlite_store(db)),
          accounts(*store, AccountsSettings{5, HashCost::Minimal}, clock, passwords),
          rooms(*store, outbox, clock, table_play_factory(instant(), Shuffle{}, *store, records, clock),
                rules, control),
          dispatcher(session(), accounts, rooms, outbox, clock, control) {
        // Taking the names from table_packets() means a packet added there is registered here
        // without a change.
        for (auto name : table_packets())
            dispatcher.register_table_event(name);
    }

    // Zero thinking time lets bots act without a clock step; the two bounds still need 2 seconds
    // of manual time to run out.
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
        // The manual clock stands still while a script plays many hands, so a great number of
        // packets can fall within the same second.
        settings.max_packets_per_second = 100000;
        return settings;
    }

    // A new account, signed in and bound to a connection of its own; seated nowhere.
    Player enter(const std::string& name, std::int64_t money) {
        Player p;
        p.name = name;
        NewAccount fresh;
        fresh.email = name + "@test.local";
        fresh.player_name = name;
        fresh.money = money;
        // The result is used unchecked, so the name has to be new to the store: the e-mail is
        // built from it.
        p.id = *accounts.create_account(fresh, "secret-" + name);
        p.token = server::testing::sign_in_now(accounts, fresh.email, "secret-" + name).token;
        p.connection = next_connection++;
        // The dispatcher has to know the connection before USER_CONNECT arrives on it.
        dispatcher.on_connected(p.connection);
        send(p, "USER_CONNECT", {{"AccountID", std::to_string(p.id)}, {"Name", name}, {"Token", p.token}});
        return p;
    }

    // "Join OR Creat" at a fast Free six-seat table.
    Player join(const std::string& name, std::int64_t money, std::int64_t buy_in) {
        // `money` is the balance of the new account, while `buy_in` is what the player brings to
        // the table and travels as "Money". The "BuyIn" field describes the room and stays at
        // 100000.
        Player p = enter(name, money);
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
        read_join_answer(p);
        return p;
    }

    // "ChangeRoom" to a named Free six-seat room, as the lobby sends it.
    void change_room(Player& p, const std::string& room, std::int64_t buy_in, const std::string& pin = {}) {
        Json request{{"RoomID", room},
                     {"AccountID", std::to_string(p.id)},
                     {"CharacterID", "1"},
                     {"Type", "6"},
                     {"RoomRank", "Free"},
                     {"Blind", "2000"},
                     {"BuyIn", "100000"},
                     {"Name", p.name},
                     {"Money", std::to_string(buy_in)}};
        // An empty pin leaves the field out altogether, so the request looks like one for a room
        // without a password.
        if (!pin.empty())
            request["Password"] = pin;
        send(p, "ChangeRoom", request);
        read_join_answer(p);
    }

    void send(const Player& p, const std::string& event, Json payload) {
        // The payload travels as the only element of an argument array.
        dispatcher.on_event(p.connection, event, Json::array({payload}));
    }
    // The table packet as the client builds it: room, account, name and seat as strings.
    void table(const Player& p, const std::string& event, Json extra = Json::object()) {
        Json payload{{"RoomID", p.room},
                     {"AccountID", std::to_string(p.id)},
                     {"Name", p.name},
                     {"Index", std::to_string(p.seat)}};
        // Extra fields replace the standard ones of the same name, so a test can send, say,
        // another "Index" than the player's own.
        for (auto& [k, v] : extra.items())
            payload[k] = v;
        send(p, event, payload);
    }
    // This is the stored account balance; chips on the table are not added.
    std::int64_t money(const Player& p) { return store->find_account(p.id)->money; }

    // What the connection was sent from the `from`-th event on.
    std::vector<RecordingOutbox::Item> sent_to(const Player& p, std::size_t from = 0) const {
        // To see only the effects of one action, take outbox.sent.size() before it and pass that
        // as `from`.
        std::vector<RecordingOutbox::Item> mine;
        for (std::size_t i = from; i < outbox.sent.size(); ++i)
            if (outbox.sent[i].connection == p.connection)
                mine.push_back(outbox.sent[i]);
        return mine;
    }
    std::vector<std::string> names_sent_to(const Player& p, std::size_t from = 0) const {
        std::vector<std::string> names;
        for (const auto& item : sent_to(p, from))
            names.push_back(item.event);
        return names;
    }

    // Members are built in this order, whatever the initializer list says. The store must come
    // before accounts and rooms, and the dispatcher last, because each is constructed from the
    // ones above it.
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

private:
    void read_join_answer(Player& p) {
        // The search runs from the newest event back, so a player who joined twice gets the later
        // answer. If there is none, the player is left unchanged.
        for (auto it = outbox.sent.rbegin(); it != outbox.sent.rend(); ++it)
            if (it->connection == p.connection && it->event == "Join OR Creat") {
                p.joined = it->payload;
                p.seat = it->payload.value("Room_Index", -1);
                p.room = it->payload.value("Room_ID", "");
                return;
            }
    }
};

// Answers table events the way the table screen does; calls or checks every turn.
struct ScriptedTable {
    // The server and the players are only referred to, so they must outlive the script and stay at
    // the same address.
    Server& server;
    std::vector<Player*> players;
    int hands_ended = 0;
    int showdowns = 0;
    // Compared with the running count of hands, not the hands of one pump: after stopping at 3,
    // set it to 5 to play two more.
    int hand_limit = 1 << 30;
    // When false the script still answers the handshakes but leaves the betting to the test.
    bool play_turns = true;
    // Kept between pumps, so an event is not answered twice.
    std::size_t read = 0;

    void pump() {
        // The limit is tested between events. Once the first player's end of hand reaches it, the
        // other players' copies stay unread until a later pump.
        while (read < server.outbox.sent.size() && hands_ended < hand_limit) {
            // A copy is needed: react sends packets, the server's answers grow the vector, and a
            // reference into it could dangle.
            const auto item = server.outbox.sent[read++];
            for (Player* p : players)
                if (p->connection == item.connection)
                    react(*p, item.event, item.payload);
        }
    }

    // One hand runs Ready, Set Blind, CardSetting, GameStart, then bets, with RoundStart after
    // each RoundEnd that has no "EndType". A RoundEnd with one finishes the hand, as GameEnd and
    // FoldEnd do, and RoomTableClear leads back to Ready. A turn is answered only by the player
    // whose seat equals "Index", with CALL even when there is nothing to call.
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
            // The end of a hand can reach several players, so only the first one counts it; with
            // three players it would otherwise count three times.
            if (p.seat == players.front()->seat) {
                ++hands_ended;
                // Adds 1 for an ending other than FoldEnd, and 0 for that one.
                showdowns += event != "FoldEnd";
            }
            server.table(p, "RoomTableClear");
        } else if (event == "RoomTableClear")
            server.table(p, "Ready", {{"Participation", "Participation"}});
    }
};

// Looks at events to any connection and returns null if the name never occurred. The pointer leads
// into the log, so use it before anything more is sent.
inline const Json* last_event(const Server& server, const std::string& name) {
    for (auto it = server.outbox.sent.rbegin(); it != server.outbox.sent.rend(); ++it)
        if (it->event == name)
            return &it->payload;
    return nullptr;
}

} // namespace holdem::server::table::testing
