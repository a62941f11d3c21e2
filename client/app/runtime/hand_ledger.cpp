/*
 * Keeps a record of one hand at a time from the packets going both ways, and notes the first thing
 * in it that does not add up. The blinds open a record, local actions are added as they are sent
 * and paired with their echoes, and an ending event closes the packet side. The record then waits
 * for finish, which compares the stacks and hands it out. Until that call an ended record stays in
 * place and later packets are ignored, so finish must come before the next hand's blinds. m_top
 * carries the street's highest total from the server's packets to the next local action.
 */
#include "client/app/runtime/hand_ledger.h"

#include "common/protocol/event_names.h"

#include <charconv>

namespace holdem::app {
namespace {

namespace event = protocol::event;

// Differs from the -1 that m_seat holds before a seat is set, so a packet without a seat member
// does not pass for the local seat.
constexpr int no_seat = -99;

int seat_of(const Json& payload, std::string_view member) {
    return payload.contains(member) ? json_int(payload, member) : no_seat;
}

// With a top of 200, "CALL" implies 200 and "RAISE" with 600 implies 600. A fold implies nothing,
// so its echoed total is not compared.
std::optional<std::int64_t> implied_total(const std::string& word, std::int64_t amount, std::int64_t top) {
    if (word == "FOLD")
        return std::nullopt;
    if (word == "CHECK" || word == "CALL")
        return top;
    return amount;
}

// The server names a bet or raise by the table's top, the client's caption by its own commitment
// (the big blind's option reads "BET"): either word stands for the other.
bool same_word(const std::string& sent, const std::string& echoed) {
    const auto bet_or_raise = [](const std::string& word) { return word == "BET" || word == "RAISE"; };
    // "BET" echoed as "RAISE" passes; "CALL" echoed as "CHECK" does not.
    return sent == echoed || (bet_or_raise(sent) && bet_or_raise(echoed));
}

std::optional<int> seat_number(const std::string& text) {
    int seat = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seat);
    // The number must use up the whole text: "3" is a seat, while "3a" and an empty text are not.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return seat;
}

} // namespace

Json HandRecord::to_json() const {
    Json sent = Json::array();
    for (const EchoedAction& action : actions) {
        Json line = {{"sent", action.word}, {"amount", action.amount}};
        if (action.implied_total)
            line["implied"] = *action.implied_total;
        // The echo's keys appear only once an echo has come, so an unanswered action is not
        // mistaken for one echoed with zeros.
        if (action.echoed) {
            line["echo"] = action.echo_word;
            line["total"] = action.echo_total;
            line["behind"] = action.echo_behind;
        }
        sent.push_back(std::move(line));
    }
    // "ok" is derived from the fault text, so the two cannot disagree.
    Json line = {{"hand", number},
                 {"room", room},
                 {"seat", seat},
                 {"dealt_in", dealt_in},
                 {"ending", ending},
                 {"seconds", seconds},
                 {"actions", sent},
                 {"server_folds", server_folds},
                 {"PlayersAllMoney", players_all_money},
                 {"client_stacks", client_stacks},
                 {"ok", fault.empty()}};
    if (!fault.empty())
        line["fault"] = fault;
    return line;
}

// The checks run from the coarsest to the finest. A "CALL" at a top of 200 that comes back as
// "CALL" with 150 passes the first two and fails on the total.
std::string echo_fault(const EchoedAction& action) {
    if (!action.echoed)
        return "no echo of " + action.word + " " + std::to_string(action.amount);
    if (!same_word(action.word, action.echo_word))
        return "sent " + action.word + " " + std::to_string(action.amount) + ", echoed " + action.echo_word;
    if (action.implied_total && action.echo_total != *action.implied_total)
        return action.word + " implies a street total of " + std::to_string(*action.implied_total) +
               ", echoed " + std::to_string(action.echo_total);
    return {};
}

std::string stack_fault(const Json& players_all_money, const SeatStacks& client_stacks, int local_seat) {
    // Without this check a list that leaves out the local seat, or an empty one, would pass, since
    // the loop below looks only at listed seats.
    if (!players_all_money.is_object() || !players_all_money.contains(std::to_string(local_seat)))
        return "\"PlayersAllMoney\" lists no stack for the local seat " + std::to_string(local_seat);
    for (const auto& [seat_text, stack] : players_all_money.items()) {
        const auto seat = seat_number(seat_text);
        if (!seat)
            return "\"PlayersAllMoney\" names the seat \"" + seat_text + "\"";
        // Seats that the client shows but the server does not list are not compared.
        const auto shown = client_stacks.find(*seat);
        if (shown == client_stacks.end())
            return "seat " + seat_text + " has a stack of " + std::to_string(json_long(stack)) +
                   " the client does not show";
        if (shown->second != json_long(stack))
            return "seat " + seat_text + ": the client shows " + std::to_string(shown->second) +
                   ", \"PlayersAllMoney\" " + std::to_string(json_long(stack));
    }
    return {};
}

// A running hand and the last stack belong to the old seat and are dropped, even if the hand has
// not been checked. m_hands is kept, so hand numbers go on counting across seats.
void HandLedger::set_seat(int seat, std::string room) {
    m_seat = seat;
    m_room = std::move(room);
    m_hand.reset();
    m_last_stack.reset();
    m_top = 0;
}

void HandLedger::start_hand(double now) {
    HandRecord hand;
    hand.number = ++m_hands;
    hand.room = m_room;
    hand.seat = m_seat;
    hand.started_at = now;
    m_hand = std::move(hand);
    m_top = 0;
}

void HandLedger::on_server(std::string_view name, const Json& payload, double now) {
    // Handled ahead of the in_hand test, which would otherwise drop the very packet that opens a
    // hand. Repeated blinds within a hand change nothing.
    if (name == event::Set_Blind) {
        if (!m_hand)
            start_hand(now);
        return;
    }
    if (!in_hand()) {
        // A hand already running when the seat was taken ends without the seat in it.
        if (!m_hand && (name == event::GameEnd || name == event::FoldEnd ||
                        (name == event::RoundEnd && json_text(payload, "EndType") == "AllinEnd"))) {
            // The record opened here is ended by the same packet further down, so it shows 0
            // seconds, no actions and dealt_in false.
            start_hand(now);
        } else {
            return;
        }
    }
    if (name == event::CardSetting) {
        m_hand->dealt_in = json_bool(payload, "IsPlay");
    } else if (name == event::GameStart) {
        m_top = json_long(payload, "TopMoney");
    } else if (name == event::Betting) {
        // A seat's disconnection also arrives as a "Betting" packet; it answers no action and must
        // not use up the echo of one.
        if (seat_of(payload, "PlayerIndex") == m_seat && json_text(payload, "playerbet") != event::DisConnect)
            on_echo(payload);
        // Taken from every seat's bet, because the next local call has to match the highest one
        // whoever made it.
        m_top = json_long(payload, "TopMoney");
    } else if (name == event::ACTION) {
        const std::string action = json_text(payload, "Action");
        // Text that also contains "Thinking" is not counted as a fold. The count is what lets
        // on_echo accept a "FOLD" that the client never sent.
        if (seat_of(payload, "Index") == m_seat && action.find("FOLD") != std::string::npos &&
            action.find("Thinking") == std::string::npos)
            ++m_hand->server_folds;
    } else if (name == event::RoundEnd) {
        // The action that closes a street can be echoed in this packet, so it is matched before
        // the street is closed.
        if (seat_of(payload, "PlayerIndex") == m_seat)
            on_echo(payload);
        // Totals start again on each street: a "CHECK" sent before any new bet implies 0.
        m_top = 0;
        if (json_text(payload, "EndType") == "AllinEnd")
            end_hand("AllinEnd", payload, now);
    } else if (name == event::GameEnd || name == event::FoldEnd) {
        // The echo must be taken before end_hand, which counts every action still without one as a
        // fault.
        if (seat_of(payload, "PlayerIndex") == m_seat)
            on_echo(payload);
        end_hand(std::string(name), payload, now);
    } else if (name == event::DisConnect && payload.contains("WinnerIndex")) {
        // Only a disconnection that names a winner ends the hand; others leave it running.
        end_hand(std::string(name), payload, now);
    }
}

void HandLedger::on_client(std::string_view name, const Json& payload, double) {
    if (name != event::Betting || !in_hand())
        return;
    EchoedAction action;
    action.word = json_text(payload, "BettingType");
    action.amount = json_long(payload, "BettingMoney");
    // Fixed at the moment of sending. If the top is 200 now and another seat raises it to 600
    // later, the call is still held to 200.
    action.implied_total = implied_total(action.word, action.amount, m_top);
    m_hand->actions.push_back(std::move(action));
}

void HandLedger::on_echo(const Json& payload) {
    EchoedAction* sent = nullptr;
    // Echoes carry no reference to the packet they answer, so each goes to the oldest action still
    // waiting. This relies on echoes coming back in the order of sending.
    for (EchoedAction& action : m_hand->actions)
        if (!action.echoed) {
            sent = &action;
            break;
        }
    const std::string word = json_text(payload, "playerbet");
    if (!sent) {
        // The server acts for the seat only by folding it, after its "ACTION".
        if (word != "FOLD" || m_hand->server_folds == 0)
            if (m_hand->fault.empty())
                m_hand->fault = "an echo of " + word + " for the local seat, which sent nothing";
        return;
    }
    // Set even when the echo turns out not to match, so that the next echo is paired with the next
    // action.
    sent->echoed = true;
    sent->echo_word = word;
    sent->echo_total = json_long(payload, "user_betchip");
    // The hand's end tells the chips behind as "PrevePlayerChip" only.
    sent->echo_behind = json_long(payload, payload.contains("PlayerChip") ? "PlayerChip" : "PrevePlayerChip");
    // Only the first fault of a hand is kept; later ones do not overwrite it.
    if (std::string fault = echo_fault(*sent); !fault.empty() && m_hand->fault.empty())
        m_hand->fault = std::move(fault);
}

void HandLedger::end_hand(std::string ending, const Json& payload, double now) {
    // A non-empty ending is what turns in_hand() false and ended() true, so the text passed in
    // must not be empty.
    m_hand->ending = std::move(ending);
    m_hand->seconds = now - m_hand->started_at;
    // A packet without stacks leaves an empty object, which finish then reports as a missing local
    // seat.
    m_hand->players_all_money =
        payload.contains("PlayersAllMoney") ? payload["PlayersAllMoney"] : Json::object();
    const std::string local = std::to_string(m_seat);
    // When the local seat is not listed, the stack known from an earlier hand stays.
    if (m_hand->players_all_money.is_object() && m_hand->players_all_money.contains(local))
        m_last_stack = json_long(m_hand->players_all_money[local]);
    for (const EchoedAction& action : m_hand->actions)
        if (!action.echoed && m_hand->fault.empty())
            m_hand->fault = echo_fault(action);
}

// The pointer leads into the current record and holds only until finish or set_seat removes it. An
// ended hand's fault is returned as well.
const std::string* HandLedger::running_fault(double now) {
    if (!m_hand)
        return nullptr;
    // Noticed only when this is called, so it has to be polled. A hand started at 10 s is still
    // good at exactly 70 s. The text spells out the limit and must be changed together with
    // hand_limit_seconds.
    if (m_hand->fault.empty() && in_hand() && now - m_hand->started_at > hand_limit_seconds)
        m_hand->fault = "the hand has not ended within 60 s";
    return m_hand->fault.empty() ? nullptr : &m_hand->fault;
}

// Needs a record to be there, as m_hand is used without a test; callers check ended() first.
HandRecord HandLedger::finish(const SeatStacks& client_stacks) {
    HandRecord hand = std::move(*m_hand);
    // Moving the record out does not empty the optional. Without the reset the ledger would still
    // report an ended hand and start no new one.
    m_hand.reset();
    for (const auto& [seat, stack] : client_stacks)
        hand.client_stacks[std::to_string(seat)] = stack;
    // A fault found during the hand takes precedence, and the stacks are then not compared.
    if (hand.fault.empty())
        hand.fault = stack_fault(hand.players_all_money, client_stacks, hand.seat);
    return hand;
}

} // namespace holdem::app
