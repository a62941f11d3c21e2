/*
 * Stands in for the room around a table: the table calls it to send events, move money and empty
 * seats, and a test then reads what was recorded. Events go into one list in sending order, each
 * with its audience, and the per-seat views are worked out from that list on demand. Money lives
 * in maps by seat number. The test moves the clock itself and must set the play pointer before a
 * seat can be left.
 */
#pragma once

#include "server/table/table_play.h"

#include <map>
#include <string>
#include <vector>

namespace holdem::server::table::testing {

// The meaning of seat depends on the audience: the receiver for Seat, the one left out for
// TableExcept, and an unused -1 for Table. An event to the table except seat 2 reaches seat 0 but
// not seat 2.
struct SentEvent {
    enum class To { Seat, Table, TableExcept } to = To::Table;
    int seat = -1;
    std::string name;
    Json payload;

    bool reaches(int receiver) const {
        return to == To::Table || (to == To::Seat && seat == receiver) ||
               (to == To::TableExcept && seat != receiver);
    }
};

// A room host that records what the table sends and keeps accounts in memory.
class FakeRoomHost final : public RoomHost {
public:
    explicit FakeRoomHost(RoomSettings settings) : m_settings(std::move(settings)) {}

    void send_to_seat(int seat, std::string_view event, const Json& payload) override {
        events.push_back({SentEvent::To::Seat, seat, std::string(event), payload});
    }
    void send_to_table(std::string_view event, const Json& payload) override {
        events.push_back({SentEvent::To::Table, -1, std::string(event), payload});
    }
    void send_to_table_except(int seat, std::string_view event, const Json& payload) override {
        events.push_back({SentEvent::To::TableExcept, seat, std::string(event), payload});
    }
    // Keeps only the newest stack of a seat, since a later entry overwrites the earlier one.
    void journal_stack(int seat, std::int64_t stack) override { journal[seat] = stack; }
    void settle_hand(const std::vector<std::pair<int, std::int64_t>>& stacks) override {
        for (const auto& [seat, stack] : stacks)
            journal[seat] = stack;
        // The commitments belong to the hand that has just been settled, so they must not carry
        // over into the next.
        commitments.clear();
    }
    std::int64_t take_from_account(int seat, std::int64_t requested) override {
        // Moves at most what the account holds: a request for 100000 from 60000 moves 60000 and
        // leaves 0. A seat without an account entry gets one at zero, so nothing moves.
        const std::int64_t moved = std::min(requested, accounts[seat]);
        accounts[seat] -= moved;
        return moved;
    }
    void leave_seat(int seat) override {
        // The table gives up the seat first and reports the stack, which then goes back to the
        // account. Chips already put into the running hand are not refunded but noted as a
        // commitment.
        const LeftSeat seat_left = play->unseat_player(seat);
        accounts[seat] += seat_left.stack;
        // Without this check a seat that had put in nothing would still get a zero entry in the
        // map.
        if (seat_left.committed_to_hand > 0)
            commitments[seat] += seat_left.committed_to_hand;
        left.push_back(seat);
    }
    void leave_seat_to_watch(int seat) override {
        leave_seat(seat);
        watching.push_back(seat);
    }
    // Only notes the request: the seat stays occupied and the second argument is ignored.
    void move_to_another_room(int seat, std::int64_t) override { moved.push_back(seat); }
    void record_result(int seat, bool won) override { results.emplace_back(seat, won); }
    SteadyTime now() const override { return clock; }
    const RoomSettings& settings() const override { return m_settings; }

    // Events a seat received, in order, optionally only those of one name.
    std::vector<SentEvent> received_by(int seat, std::string_view name = {}) const {
        std::vector<SentEvent> out;
        for (const SentEvent& e : events)
            if (e.reaches(seat) && (name.empty() || e.name == name))
                out.push_back(e);
        return out;
    }
    // Take events.size() before an action and pass it here to get the names of what the action
    // sent. A start at or past the end gives an empty list.
    std::vector<std::string> names_since(std::size_t from) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < events.size(); ++i)
            out.push_back(events[i].name);
        return out;
    }
    // The pointer refers into the event list, so the next recorded event may invalidate it.
    const SentEvent* last(std::string_view name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }

    std::vector<SentEvent> events;
    std::map<int, std::int64_t> accounts;
    std::map<int, std::int64_t> journal;
    std::map<int, std::int64_t> commitments; // of seats that left the running hand
    std::vector<std::pair<int, bool>> results;
    std::vector<int> left;
    std::vector<int> watching; // seats whose players stood up to watch (also in `left`)
    std::vector<int> moved;
    SteadyTime clock{};
    RoomPlay* play = nullptr;

private:
    RoomSettings m_settings;
};

// The buy-in is 50 big blinds: 100000 / 2000.
inline RoomSettings cash_room(int max_member = 6) {
    RoomSettings s;
    s.room_id = "Free6.1";
    s.rank = "Free";
    s.max_member = max_member;
    s.big_blind = 2000;
    s.buy_in = 100000;
    return s;
}

inline TableSettings instant_table() {
    TableSettings s;
    s.timing.handshake_bound = std::chrono::milliseconds(0);
    s.timing.ready_bound = std::chrono::milliseconds(0);
    s.timing.bot_think = std::chrono::milliseconds(0);
    return s;
}

// Every seat readies before the deal, so the hands are dealt to whom the test says.
inline TableSettings all_ready_table() {
    // Raises only the ready bound and keeps the other two at zero. An hour does not pass unless
    // the test moves the fake clock that far.
    TableSettings s = instant_table();
    s.timing.ready_bound = std::chrono::hours(1);
    return s;
}

// Starting from an object makes an empty list give {} and not null. A repeated name keeps its last
// value.
inline Json packet(std::initializer_list<std::pair<const std::string, Json>> members) {
    Json j = Json::object();
    for (const auto& [k, v] : members)
        j[k] = v;
    return j;
}

// The amount travels as text, so 2000 becomes "2000".
inline Json betting(std::string_view word, std::int64_t money) {
    return packet({{"BettingType", std::string(word)}, {"BettingMoney", std::to_string(money)}});
}

} // namespace holdem::server::table::testing
