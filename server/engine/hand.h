#pragma once

#include "common/cards.h"
#include "server/engine/deck.h"
#include "server/engine/hand_strength.h"
#include "server/engine/pots.h"
#include "server/engine/types.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace holdem::server::engine {

struct HandSeat {
    int seat = 0;
    Chips stack = 0;
};

// Who is dealt in and what they post. The table decides positions (see positions.h).
struct HandSetup {
    std::vector<HandSeat> seats; // every seat dealt in
    int dealer = -1;
    int small_blind = -1; // -1: no small blind this hand
    int big_blind = -1;
    std::vector<int> posted; // seats posting one big blind out of turn (a returning or new player)
    Chips small_blind_amount = 0;
    Chips big_blind_amount = 0;
    Chips ante = 0; // per seat, dead money taken before the blinds
};

enum class Phase {
    Betting,        // a seat is to act
    StreetComplete, // the street's betting is over: deal_next_street() moves on
    Complete,       // the hand is settled: result() holds the outcome
};

enum class PostKind { Ante, SmallBlind, BigBlind, PostedBlind };

struct PostRecord {
    int seat = 0;
    PostKind kind = PostKind::Ante;
    Chips amount = 0;
};

// One applied action. Amounts are what the table shows: the seat's commitment on the street
// after the action, what the action added and the chips the seat still holds.
struct ActionRecord {
    int seat = 0;
    Street street = Street::PreFlop;
    ActionKind kind = ActionKind::Fold;
    Chips street_commit = 0;
    Chips added = 0;
    Chips stack_after = 0;
    bool out_of_turn = false; // a fold forced on a seat that left or dropped
};

enum class EndKind { FoldWin, Showdown };

struct HandResult {
    EndKind end = EndKind::FoldWin;
    // The holders of the best hand at a showdown, ascending; the lone seat in a fold-win.
    std::vector<int> winners;
    // Every seat that gets chips (pot shares and returned uncalled bets), each once, winners
    // first in `winners` order, then the others by seat.
    std::vector<std::pair<int, Chips>> received;
    std::vector<Pot> pots;
    std::vector<std::pair<int, Chips>> returned; // uncalled bets given back, by seat
    // The best hand and the cards that make it (the union over tied winners); showdown only.
    std::optional<HandStrength> best;
    std::vector<Card> winning_cards;
};

// One hand of no-limit Hold'em: pure state, no clock, no I/O. Every action goes through
// `check()` before it is applied, so an illegal action changes nothing.
class Hand {
public:
    Hand(HandSetup setup, Deck deck);

    Phase phase() const { return m_phase; }
    Street street() const { return m_street; }
    std::optional<int> to_act() const;
    const std::vector<Card>& board() const { return m_board; }

    std::optional<ActionError> check(int seat, Action action) const;
    bool can(int seat, Action action) const { return !check(seat, action); }
    std::optional<ActionError> apply(int seat, Action action);

    // A seat leaving or dropping folds at once, whoever is to act. Nothing for a seat not in the hand.
    void fold_out_of_turn(int seat);

    // Deals the next street (StreetComplete only). When nobody can bet any more the hand runs on:
    // call it again until the phase is Complete.
    void deal_next_street();

    // Fewer than two seats can still bet: the rest of the board is dealt without betting.
    bool betting_closed() const;

    // Seat queries; a seat not dealt in reads as folded with nothing committed.
    bool dealt_in(int seat) const { return find(seat) != nullptr; }
    bool folded(int seat) const;
    bool all_in(int seat) const;
    Chips stack(int seat) const;
    Chips street_commit(int seat) const;
    Chips total_commit(int seat) const;
    std::optional<std::array<Card, 2>> hole_cards(int seat) const;
    // The seats dealt in, in dealing order (from the seat after the dealer).
    const std::vector<int>& dealing_order() const { return m_dealing_order; }
    // Seats still holding cards, ascending.
    std::vector<int> live_seats() const;

    Chips top() const { return m_top; }
    Chips to_call(int seat) const;
    Chips min_raise_to() const;
    Chips pot_total() const; // every chip committed to the hand
    std::vector<Pot> pots() const;

    const HandSetup& setup() const { return m_setup; }
    const std::vector<PostRecord>& posts() const { return m_posts; }
    const std::vector<ActionRecord>& records() const { return m_records; }
    const HandResult& result() const { return m_result; }

    // The best hand a seat holds with the board dealt so far.
    HandStrength strength(int seat) const;

private:
    struct SeatState {
        int seat = 0;
        Chips stack = 0;
        Chips street_commit = 0;
        Chips total = 0;
        std::array<Card, 2> hole{*Card::from_number(0), *Card::from_number(0)};
        bool folded = false;
        bool acted = false;
        Chips responded_top = 0; // the street's top when the seat last acted
    };

    SeatState* find(int seat);
    const SeatState* find(int seat) const;
    bool may_raise(const SeatState& s) const;
    void post(SeatState& s, Chips amount, PostKind kind);
    void commit(SeatState& s, Chips amount);
    void continue_from(int seat);
    void close_street();
    void return_uncalled();
    void settle_fold_win();
    void settle_showdown();
    void start_street();
    int live_count() const;

    HandSetup m_setup;
    Deck m_deck;
    std::vector<SeatState> m_seats; // ascending seat numbers
    std::vector<int> m_dealing_order;
    std::vector<Card> m_board;
    Phase m_phase = Phase::Betting;
    Street m_street = Street::PreFlop;
    std::optional<int> m_to_act;
    Chips m_top = 0;
    Chips m_last_raise = 0;
    std::vector<PostRecord> m_posts;
    std::vector<ActionRecord> m_records;
    std::vector<std::pair<int, Chips>> m_returned;
    HandResult m_result;
};

} // namespace holdem::server::engine
