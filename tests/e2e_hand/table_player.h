#pragma once

// A protocol-level player: signs in over the web API, binds a realtime socket and plays whole hands
// at a cash table by answering the table events the way the client does, recording everything it
// receives. Its decisions follow a plan per hand so that a test knows which endings it drives.

#include "tests/server/test_client.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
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
    LeaveOnTheFlop,   // as the first plan, but the flop's first player to act sends "Room Exit" instead, and
                      // the others stop reading once they hear it leave ("DisConnect")
    LeaveClosingTheRiver, // everyone limps and checks; the river's last player to act leaves instead
    Random,               // random legal turns, some illegal packets first, and the disruptions asked for
};

// What a randomly playing player may do at its turn besides playing, each with its chance in percent.
struct Disruptions {
    int leave = 0;          // "Room Exit" in the middle of the hand
    int drop = 0;           // the connection closes without a word
    int second_sign_in = 0; // the account signs in again over the web API, which stands it up
    int illegal = 0;        // a packet the server must refuse, sent before the turn's real one
};

// How a player's last `play` ended.
enum class Ending { Played, Left, Dropped, SignedInElsewhere, Broken };

struct Received {
    std::string name;
    Json payload;
};

struct Table {
    std::string rank;
    Chips big_blind = 0;
    Chips buy_in = 0;
    bool fast = true;
    int seats = 6;
    bool ante = false;
};

class TablePlayer {
public:
    explicit TablePlayer(Account account) : m_account(std::move(account)) {}

    // Sign-in, connection, "VersionCheck" and "USER_CONNECT"; the reason when a step fails.
    std::optional<std::string> enter(std::uint16_t web_port, std::uint16_t realtime_port);
    // The account's money outside the table ("Money Check").
    std::optional<Chips> money();
    // A sign-in over the web API only, as from another device: the money its answer gives.
    std::optional<Chips> sign_in_elsewhere() const;
    // "Join OR Creat"; the reason when not seated.
    std::optional<std::string> join(const Table& table, Chips requested_stack);
    // "ChangeRoom" to the named room; the reason when neither seated nor watching (a full room is
    // watched: the seat is then the table size).
    std::optional<std::string> change_room(const Table& table, const std::string& room_id,
                                           Chips requested_stack);
    // A watcher's part: records what arrives, answering nothing, until a hand has ended; Played
    // when it did within `limit`.
    Ending watch_hand(std::chrono::seconds limit);
    void exit_room();
    // A packet as the client writes it, checked against the contract.
    void send(std::string_view packet, const std::vector<std::pair<std::string, std::string>>& values);
    // Sends a packet and waits for the event named `answer`, recording what came before it; nullopt
    // when none came.
    std::optional<Json> ask(std::string_view packet,
                            const std::vector<std::pair<std::string, std::string>>& values,
                            const std::string& answer);
    // Records what arrives until the event named `name`; nullopt when none came within `limit`.
    std::optional<Json> await(const std::string& name, std::chrono::seconds limit = std::chrono::seconds(10));
    // A new connection announced again with "Re_Connect" and the session's token, as the client does
    // after a lost connection; records what arrives up to the answer. The reason when a step fails.
    std::optional<std::string> reconnect(std::uint16_t realtime_port);
    // The account's hand history ("GameData" of the web API's answer).
    Json history() const;
    // Plays one hand per plan (the first from the table's next "All Ready"), until the last one ends
    // and its between-hands answers came, or the player stops as planned.
    Ending play(const std::vector<HandPlan>& plans, std::chrono::seconds limit);
    // Goes on with the hand it stopped in, from the events it has not read yet, under another plan
    // for the rest of that hand and those after it.
    Ending resume(const std::vector<HandPlan>& plans, std::chrono::seconds limit);
    // For the random plan; such a player also buys chips again when it busts.
    void play_randomly(std::uint64_t seed, Disruptions disruptions);
    void forget_received() { m_received.clear(); }
    // True from a hand's "Set Blind" until its end: chips are in the pot.
    bool in_hand() const { return m_in_hand; }

    const Account& account() const { return m_account; }
    const std::vector<Received>& received() const { return m_received; }
    const std::vector<std::string>& errors() const { return m_errors; }
    int seat() const { return m_seat; }
    const std::string& room_id() const { return m_room_id; }
    const std::string& account_id() const { return m_account_id; }
    int contract_fault_count() const { return m_contract_fault_count; }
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
        std::size_t dealt = 0; // seats dealt in
    };
    enum class Step { Continue, Finished };

    Ending play_on(const std::vector<HandPlan>& plans, std::chrono::steady_clock::time_point deadline);
    Step on_event(const server::testing::Event& event, const std::vector<HandPlan>& plans);
    Step take_turn();
    // The random plan's turn: a disruption that ends the player's play, or the word and amount to send.
    Step take_random_turn(std::string& word, Chips& amount);
    void send_illegal(Chips behind);
    // Reads the player's stack from the hand's end and asks for the table to be cleared.
    void end_hand(const Json& ending);
    // The between-hands answers: the table-clear handshake and, after a bust-out, the rebuy.
    static bool is_between_hands(const std::string& name);
    Step on_between_hands(const server::testing::Event& received, const std::vector<HandPlan>& plans);
    Step ready_for_next_hand(const std::vector<HandPlan>& plans);
    void send_participation(const char* type);
    std::optional<std::string> read_join_answer();
    void send_ready();
    // Moves the client's contract faults into the errors; the first of them, if any.
    std::optional<std::string> contract_faults();
    std::string seat_text() const { return std::to_string(m_seat); }

    Account m_account;
    std::string m_account_id;
    std::string m_token;
    std::uint16_t m_web_port = 0;
    std::unique_ptr<server::testing::RealtimeClient> m_client =
        std::make_unique<server::testing::RealtimeClient>();
    std::string m_room_id;
    int m_seat = -1;
    Chips m_joined_stack = 0;
    Chips m_chips = 0;       // at the table, as the last hand's end left it
    Chips m_money = 0;       // in the account, as the rebuy offer tells it
    Chips m_buy_in = 0;      // the table's, as its table-clear answer tells it
    bool m_rebuys = false;   // a random player buys chips again when busted; the others sit on
    bool m_rebuying = false; // busted: from "RebuyCheck" to the rebuy's "Participation"
    int m_hand = -1;
    HandState m_state;
    std::vector<Received> m_received;
    std::vector<std::string> m_errors;
    int m_contract_fault_count = 0;
    Ending m_ending = Ending::Played;
    std::atomic<bool> m_in_hand = false;
    std::mt19937_64 m_random;
    Disruptions m_disruptions;
};

} // namespace holdem::e2e
