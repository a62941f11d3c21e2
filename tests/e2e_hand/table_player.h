#pragma once

// A protocol-level player: signs in over the web API, binds a realtime socket and plays whole hands
// at a cash table by answering the table events the way the client does, recording everything it
// receives. Its decisions follow a plan per hand so that a test knows which endings it drives.

#include "tests/server/test_client.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace holdem::e2e {

using Json = nlohmann::ordered_json;
using Chips = std::int64_t;

struct Account {
    std::string email;
    std::string password;
    std::string name;
    Chips money = 0; // what the seed file gives it
};

enum class HandPlan {
    RaiseToShowdown,  // the opener raises, everyone calls; a bet on the flop, checks to the river
    FoldToARaise,     // the opener raises, everyone else folds
    FoldOnTheFlop,    // everyone limps; on the flop a bet, the next player folds, the rest call and check
    EveryoneAllIn,    // every player moves all in pre-flop: the run-out
    StopAtTheFlopBet, // as the first plan, but the player stops reading once the flop's first bet is seen
    DropOnTheFlop,    // everyone limps; the flop's first player to act closes its connection, the rest check
};

struct Received {
    std::string name;
    Json payload;
};

struct Table {
    std::string rank;
    Chips big_blind = 0;
    Chips buy_in = 0;
    bool fast = true;
};

class TablePlayer {
public:
    explicit TablePlayer(Account account) : m_account(std::move(account)) {}

    // Sign-in, connection, "VersionCheck" and "USER_CONNECT"; the reason when a step fails.
    std::optional<std::string> enter(std::uint16_t web_port, std::uint16_t realtime_port);
    // The account's money outside the table ("Money Check").
    std::optional<Chips> money();
    // "Join OR Creat" at a six-seat table without ante; the reason when not seated.
    std::optional<std::string> join(const Table& table, Chips requested_stack);
    void exit_room();
    // Plays one hand per plan (the first from the table's next "All Ready"), until the last one ends
    // and its between-hands answers came, or the player stops as planned.
    void play(const std::vector<HandPlan>& plans, std::chrono::seconds limit);

    const Account& account() const { return m_account; }
    const std::vector<Received>& received() const { return m_received; }
    const std::vector<std::string>& errors() const { return m_errors; }
    int seat() const { return m_seat; }
    const std::string& room_id() const { return m_room_id; }
    bool dropped() const { return !m_client; }
    Chips joined_stack() const { return m_joined_stack; }

private:
    struct HandState {
        HandPlan plan = HandPlan::RaiseToShowdown;
        bool preflop = true;
        int actions = 0; // on the current street
        Chips big_blind = 0;
        Chips top = 0;
        std::size_t board = 0;
        std::map<int, Chips> commit; // street commitments
        std::map<int, Chips> stack;  // chips not yet committed
        std::set<int> folded;
    };
    enum class Step { Continue, Finished };

    Step on_event(const server::testing::Event& event, const std::vector<HandPlan>& plans);
    void take_turn();
    void end_hand();
    void send(std::string_view packet, const std::vector<std::pair<std::string, std::string>>& values);
    void send_ready();
    // Moves the client's contract faults into the errors; the first of them, if any.
    std::optional<std::string> contract_faults();
    std::string seat_text() const { return std::to_string(m_seat); }

    Account m_account;
    std::string m_account_id;
    std::string m_token;
    std::unique_ptr<server::testing::RealtimeClient> m_client =
        std::make_unique<server::testing::RealtimeClient>();
    std::string m_room_id;
    int m_seat = -1;
    Chips m_joined_stack = 0;
    int m_hand = -1;
    HandState m_state;
    std::vector<Received> m_received;
    std::vector<std::string> m_errors;
};

} // namespace holdem::e2e
