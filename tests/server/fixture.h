/*
 * Lets tests play a client without a network or real time. A packet goes through send() to the
 * dispatcher, whose answers land in the recording outbox until a test takes them. The helpers
 * build on one another: add_account() stores a player, signed_in() also gets a token, and bind()
 * uses that token to tie a new socket to the account. Every service shares the one store and the
 * one clock, so advancing the clock moves time for all of them.
 */
#pragma once

// A whole game logic (store in memory, accounts, rooms, dispatcher) over a recording outbox
// and a manual clock.

#include "server/accounts/accounts.h"
#include "server/admin/admin_commands.h"
#include "server/rooms/room_registry.h"
#include "server/session/dispatcher.h"
#include "server/store/store.h"
#include "server/util/clock.h"
#include "tests/server/inline_password_checker.h"

#include <gtest/gtest.h>

#include <vector>

namespace holdem::server::testing {

using Json = nlohmann::ordered_json;

struct Sent {
    ConnectionId connection = 0;
    std::string event;
    Json payload;
};

class RecordingOutbox final : public Outbox {
public:
    void emit(ConnectionId connection, std::string_view event, const Json& payload) override {
        sent.push_back({connection, std::string(event), payload});
    }
    void close(ConnectionId connection) override { closed.push_back(connection); }

    // Everything sent to the connection since the last call.
    std::vector<Sent> take(ConnectionId connection) {
        // Splits the events in two, keeping their order, and puts those of other connections back
        // for a later call.
        std::vector<Sent> mine;
        std::vector<Sent> rest;
        for (auto& item : sent)
            (item.connection == connection ? mine : rest).push_back(std::move(item));
        sent = std::move(rest);
        return mine;
    }

    std::vector<Sent> sent;
    // Not emptied by take(), so it lists every close since the test began.
    std::vector<ConnectionId> closed;
};

// Keeps the plain password so a test can sign in again; the token stays empty until a sign-in.
struct DemoAccount {
    AccountId id = 0;
    std::string email;
    std::string password;
    std::string name;
    std::string token;
};

class GameLogic {
public:
    explicit GameLogic(std::int64_t money = 10'000'000, RoomPlayFactory plays = nullptr)
        : store(open_sqlite_store(":memory:")),
          accounts(*store, AccountsSettings{5, HashCost::Minimal}, clock, passwords),
          rooms(*store, outbox, clock, std::move(plays), room_rules(), control),
          dispatcher(session_settings(), accounts, rooms, outbox, clock, control),
          lobby(*store, clock, dispatcher, LobbySettings{}),
          admin(accounts, rooms, dispatcher, control, clock, lobby,
                [this](std::chrono::seconds step) { clock.advance(step); }),
          m_money(money) {
        // Connects sign-ins to sockets: when a token is revoked, the dispatcher drops the socket
        // bound with it. It is set here because the dispatcher must exist first.
        accounts.set_revoked_listener([this](AccountId account) { dispatcher.account_revoked(account); });
    }

    // Tests rely on the last two: 1000 ms between joins and five PIN tries.
    static RoomRules room_rules() { return {std::chrono::seconds(30), std::chrono::milliseconds(1000), 5}; }

    static SessionSettings session_settings() {
        SessionSettings settings;
        settings.accepted_versions = {"1.0.0"};
        // The flood test counts on exactly this number.
        settings.max_packets_per_second = 60;
        return settings;
    }

    DemoAccount add_account(const std::string& name, std::int64_t money = -1) {
        DemoAccount account{0, name + "@test.local", "secret-" + name, name, {}};
        NewAccount fresh;
        fresh.email = account.email;
        fresh.player_name = name;
        // A negative amount means the fixture's default; 0 is a real balance.
        fresh.money = money < 0 ? m_money : money;
        account.id = *accounts.create_account(fresh, account.password);
        return account;
    }

    DemoAccount signed_in(const std::string& name, std::int64_t money = -1) {
        auto account = add_account(name, money);
        // Each from an address of its own, so that no test meets the per-address sign-in limit.
        const auto address = "198.51.100." + std::to_string(m_next_address++ % 250);
        // The last part runs through 250 values, so addresses repeat only after 250 sign-ins.
        account.token = sign_in_now(accounts, account.email, account.password, true, address).token;
        return account;
    }

    // Connects and binds a socket; returns its connection number.
    ConnectionId bind(const DemoAccount& account) {
        auto connection = m_next_connection++;
        dispatcher.on_connected(connection);
        announce(connection, account);
        // Discards the greeting and the bind answer, so a test sees only what follows; it does not
        // check that the bind succeeded.
        outbox.take(connection);
        return connection;
    }

    void announce(ConnectionId connection, const DemoAccount& account,
                  const std::string& event = "USER_CONNECT") {
        send(connection, event,
             {{"AccountID", std::to_string(account.id)}, {"Name", account.name}, {"Token", account.token}});
    }

    ConnectionId connect() {
        auto connection = m_next_connection++;
        dispatcher.on_connected(connection);
        outbox.take(connection);
        return connection;
    }

    void send(ConnectionId connection, const std::string& event, const Json& payload) {
        // The dispatcher takes an argument list, of which the packet is the single item.
        dispatcher.on_event(connection, event, Json::array({payload}));
    }

    Json join_request(const DemoAccount& account, const std::string& rank, std::int64_t money,
                      const std::string& size = "6") const {
        // Numbers and flags travel as text, and "False" and "True" come back as JSON booleans in
        // the answer.
        return {{"AccountID", std::to_string(account.id)},
                {"CharacterID", "1"},
                {"Type", size},
                {"MaxMember", size},
                {"RoomRank", rank},
                {"Blind", "2000"},
                {"BuyIn", "100000"},
                {"Name", account.name},
                {"Money", std::to_string(money)},
                {"Fast", "False"},
                {"IsAnte", "True"}};
    }

    std::int64_t money_of(const DemoAccount& account) { return store->find_account(account.id)->money; }

    // Members are built in this order and destroyed in reverse. The clock, outbox, control and
    // store must stay above the services that hold references to them.
    ManualClock clock;
    InlinePasswordChecker passwords;
    RecordingOutbox outbox;
    GameControl control;
    std::unique_ptr<Store> store;
    Accounts accounts;
    RoomRegistry rooms;
    Dispatcher dispatcher;
    LobbyServices lobby;
    AdminCommands admin;

private:
    std::int64_t m_money;
    ConnectionId m_next_connection = 1;
    int m_next_address = 1;
};

// The one event sent, failing the test otherwise.
inline Sent only_event(std::vector<Sent> sent) {
    // Records the failure without stopping, as a function with a return value cannot use the fatal
    // form; the empty event lets the caller carry on.
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? Sent{} : sent.front();
}

} // namespace holdem::server::testing
