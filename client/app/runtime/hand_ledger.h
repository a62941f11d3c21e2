#pragma once

// The autoplay's account of each hand, from the packets alone: what the client sent at its turns
// and how the server echoed them, how the hand ended and the stacks the server gives. It holds
// the client to two rules: every echo of a local action carries the word sent and the street
// total that action implies, and after the hand the client shows the stacks of "PlayersAllMoney".

#include "common/json_text.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::app {

// One local action: what went out in "Betting" and what came back for the seat.
struct EchoedAction {
    std::string word;
    std::int64_t amount = 0;
    // The street total the action implies: the top for a check or call, the amount for a bet,
    // raise or all-in; none for a fold.
    std::optional<std::int64_t> implied_total;
    bool echoed = false;
    std::string echo_word;
    std::int64_t echo_total = 0;
    std::int64_t echo_behind = 0;
};

struct HandRecord {
    int number = 0; // hands seen at the table, from 1
    std::string room;
    int seat = -1;
    bool dealt_in = false;
    // "FoldEnd", "GameEnd", "AllinEnd" (the run-out's "RoundEnd") or "DisConnect".
    std::string ending;
    std::vector<EchoedAction> actions;
    // The server's folds of the local seat ("ACTION" FOLD) that no local packet asked for.
    int server_folds = 0;
    Json players_all_money = Json::object();
    // The stacks the client showed when the hand was checked, by seat.
    Json client_stacks = Json::object();
    double started_at = 0;
    double seconds = 0;
    // Empty while every check holds.
    std::string fault;

    Json to_json() const;
};

// Stacks by server seat.
using SeatStacks = std::map<int, std::int64_t>;

class HandLedger {
public:
    // A hand running longer than this is a fault.
    static constexpr double hand_limit_seconds = 60.0;

    void set_seat(int seat, std::string room);

    // Every event the client receives and every packet it sends, with the time in seconds.
    void on_server(std::string_view name, const Json& payload, double now);
    void on_client(std::string_view name, const Json& payload, double now);

    bool in_hand() const { return m_hand.has_value() && m_hand->ending.empty(); }
    // The hand has ended and waits for the client's stacks.
    bool ended() const { return m_hand.has_value() && !m_hand->ending.empty(); }
    // A fault found while the hand runs (an echo that does not match, or too long a hand).
    const std::string* running_fault(double now);
    // The current hand's record so far.
    const std::optional<HandRecord>& current() const { return m_hand; }

    // Closes the ended hand with the client's stacks compared to "PlayersAllMoney".
    HandRecord finish(const SeatStacks& client_stacks);
    // The local seat's stack by the last "PlayersAllMoney"; none before a hand ended.
    std::optional<std::int64_t> last_stack() const { return m_last_stack; }

private:
    void start_hand(double now);
    void on_echo(const Json& payload);
    void end_hand(std::string ending, const Json& payload, double now);

    int m_seat = -1;
    std::string m_room;
    int m_hands = 0;
    std::int64_t m_top = 0;
    std::optional<HandRecord> m_hand;
    std::optional<std::int64_t> m_last_stack;
};

// The first mismatch between an action and its echo; empty when they agree.
std::string echo_fault(const EchoedAction& action);
// The first seat whose client stack differs from the server's (a missing local seat included).
std::string stack_fault(const Json& players_all_money, const SeatStacks& client_stacks, int local_seat);

} // namespace holdem::app
