/*
 * Runs one hand of hold'em from the blinds to the payout as a state machine over m_phase. The
 * constructor posts, deals the hole cards and calls continue_from, which after each action passes
 * the turn, closes the street or ends the hand. While the phase is Betting the caller feeds apply;
 * at StreetComplete it calls deal_next_street, until a settle method sets Complete. A seat's
 * street_commit counts towards calls and restarts with each street, while total keeps growing and
 * feeds the pots. m_seats stays sorted by seat number, which the search for the next seat relies
 * on.
 */
#include "server/engine/hand.h"

#include <algorithm>
#include <cassert>
#include <map>

namespace holdem::server::engine {

Hand::Hand(HandSetup setup, Deck deck) : m_setup(std::move(setup)), m_deck(std::move(deck)) {
    assert(m_setup.seats.size() >= 2 && "a hand needs two seats");
    for (const HandSeat& seat : m_setup.seats)
        m_seats.push_back(SeatState{.seat = seat.seat, .stack = seat.stack});
    std::sort(m_seats.begin(), m_seats.end(),
              [](const SeatState& a, const SeatState& b) { return a.seat < b.seat; });

    // Dealing order: from the seat after the dealer, round the table.
    const auto first = std::find_if(m_seats.begin(), m_seats.end(),
                                    [&](const SeatState& s) { return s.seat > m_setup.dealer; });
    // With no seat number above the dealer's, `first` is the end and the modulo wraps to 0: for
    // seats 1, 4 and 7 with the dealer at 7, dealing starts at seat 1.
    const std::size_t start = static_cast<std::size_t>(first - m_seats.begin()) % m_seats.size();
    for (std::size_t i = 0; i < m_seats.size(); ++i)
        m_dealing_order.push_back(m_seats[(start + i) % m_seats.size()].seat);

    // Makes the big blind the smallest raise step: with a big blind of 100 the first raise must go
    // to at least 200.
    m_last_raise = m_setup.big_blind_amount;
    if (m_setup.ante > 0)
        for (SeatState& s : m_seats)
            post(s, m_setup.ante, PostKind::Ante);
    // Antes are dead money: they count in the pot, not towards a call.
    for (SeatState& s : m_seats)
        s.street_commit = 0;
    // A blind whose seat is not in the hand is posted by nobody.
    if (SeatState* sb = find(m_setup.small_blind))
        post(*sb, m_setup.small_blind_amount, PostKind::SmallBlind);
    if (SeatState* bb = find(m_setup.big_blind))
        post(*bb, m_setup.big_blind_amount, PostKind::BigBlind);
    // The street_commit test keeps a seat that has just paid the small blind from paying a second
    // blind.
    for (int seat : m_setup.posted)
        if (SeatState* s = find(seat); s && seat != m_setup.big_blind && s->street_commit == 0)
            post(*s, m_setup.big_blind_amount, PostKind::PostedBlind);
    // The top is the largest blind really paid: if the big blind could post only 30 of 100 and the
    // small blind paid 50, it is 50.
    m_top = 0;
    for (const SeatState& s : m_seats)
        m_top = std::max(m_top, s.street_commit);

    for (int round = 0; round < 2; ++round)
        for (int seat : m_dealing_order)
            find(seat)->hole[round] = m_deck.deal();

    // The search starts after the given seat, so the big blind comes last. Posting does not set
    // `acted`, so it still gets its turn when everybody just calls.
    continue_from(find(m_setup.big_blind) ? m_setup.big_blind : m_setup.dealer);
}

Hand::SeatState* Hand::find(int seat) {
    for (SeatState& s : m_seats)
        if (s.seat == seat)
            return &s;
    return nullptr;
}

const Hand::SeatState* Hand::find(int seat) const {
    return const_cast<Hand*>(this)->find(seat);
}

// Stack, street_commit and total must move together here, or the chips in stacks and pots would no
// longer add up.
void Hand::commit(SeatState& s, Chips amount) {
    assert(amount >= 0 && amount <= s.stack && "committing chips the seat does not have");
    s.stack -= amount;
    s.street_commit += amount;
    s.total += amount;
}

// A seat short of the amount posts what it has and is all in: 30 chips against a blind of 100 are
// recorded as 30.
void Hand::post(SeatState& s, Chips amount, PostKind kind) {
    const Chips paid = std::min(amount, s.stack);
    commit(s, paid);
    m_posts.push_back(PostRecord{s.seat, kind, paid});
}

std::optional<int> Hand::to_act() const {
    if (m_phase != Phase::Betting)
        return std::nullopt;
    return m_to_act;
}

// A seat that was not dealt in counts as folded.
bool Hand::folded(int seat) const {
    const SeatState* s = find(seat);
    return !s || s->folded;
}
bool Hand::all_in(int seat) const {
    const SeatState* s = find(seat);
    return s && !s->folded && s->stack == 0;
}
Chips Hand::stack(int seat) const {
    const SeatState* s = find(seat);
    return s ? s->stack : 0;
}
Chips Hand::street_commit(int seat) const {
    const SeatState* s = find(seat);
    return s ? s->street_commit : 0;
}
Chips Hand::total_commit(int seat) const {
    const SeatState* s = find(seat);
    return s ? s->total : 0;
}
std::optional<std::array<Card, 2>> Hand::hole_cards(int seat) const {
    const SeatState* s = find(seat);
    if (!s)
        return std::nullopt;
    return s->hole;
}

std::vector<int> Hand::live_seats() const {
    std::vector<int> seats;
    for (const SeatState& s : m_seats)
        if (!s.folded)
            seats.push_back(s.seat);
    return seats;
}

int Hand::live_count() const {
    return static_cast<int>(
        std::count_if(m_seats.begin(), m_seats.end(), [](const SeatState& s) { return !s.folded; }));
}

// Not capped by the stack, so the result can be more than the seat is able to pay.
Chips Hand::to_call(int seat) const {
    const SeatState* s = find(seat);
    return s ? std::max<Chips>(0, m_top - s->street_commit) : 0;
}

// After a raise from 100 to 300 the last raise is 200, so the next one must go to at least 500.
Chips Hand::min_raise_to() const {
    if (m_top == 0)
        return m_setup.big_blind_amount;
    return m_top + std::max(m_last_raise, m_setup.big_blind_amount);
}

Chips Hand::pot_total() const {
    Chips total = 0;
    for (const SeatState& s : m_seats)
        total += s.total;
    return total;
}

std::vector<Pot> Hand::pots() const {
    std::vector<Contribution> contributions;
    for (const SeatState& s : m_seats)
        contributions.push_back(Contribution{s.seat, s.total, s.folded});
    return derive_pots(contributions);
}

// Say a seat bets 300, making the last raise 300. An all-in to 450 adds only 150 and leaves it
// unable to raise; a further all-in to 620 brings the sum to 320 and reopens the betting.
bool Hand::may_raise(const SeatState& s) const {
    // Reopened for a seat that has not acted yet, or once raises since it acted add up to a full raise.
    return !s.acted || m_top - s.responded_top >= std::max(m_last_raise, m_setup.big_blind_amount);
}

// A single seat with chips left has nobody to bet against, so the betting ends once it has matched
// the top. While it still owes chips it must first call or fold.
bool Hand::betting_closed() const {
    int able = 0;
    const SeatState* only = nullptr;
    for (const SeatState& s : m_seats)
        if (!s.folded && s.stack > 0) {
            ++able;
            only = &s;
        }
    if (able == 0)
        return true;
    return able == 1 && only->street_commit >= m_top;
}

std::optional<ActionError> Hand::check(int seat, Action action) const {
    if (m_phase != Phase::Betting)
        return ActionError::HandNotBetting;
    if (m_to_act != seat)
        return ActionError::NotYourTurn;
    // The turn test above means the seat is in the hand, so find does not give null.
    const SeatState& s = *find(seat);
    const Chips owed = m_top - s.street_commit;
    switch (action.kind) {
    case ActionKind::Fold:
        return std::nullopt;
    case ActionKind::Check:
        if (owed > 0)
            return ActionError::CannotCheck;
        return std::nullopt;
    case ActionKind::Call:
        if (owed <= 0)
            return ActionError::NothingToCall;
        if (owed >= s.stack)
            return ActionError::MustGoAllIn;
        return std::nullopt;
    case ActionKind::Bet:
    case ActionKind::Raise: {
        if (action.kind == ActionKind::Bet && m_top > 0)
            return ActionError::BetExists;
        if (action.kind == ActionKind::Raise && m_top == 0)
            return ActionError::NoBetToRaise;
        if (!may_raise(s))
            return ActionError::BettingNotReopened;
        // `to` is the seat's total for the street, not the chips added: going to 500 with 200
        // already in adds 300.
        const Chips added = action.to - s.street_commit;
        if (added > s.stack)
            return ActionError::AboveStack;
        if (added == s.stack)
            return ActionError::MustGoAllIn;
        // Also catches a `to` below the seat's own commitment, where `added` is negative and
        // passes both stack tests.
        if (action.to < min_raise_to())
            return ActionError::BelowMinimum;
        return std::nullopt;
    }
    case ActionKind::AllIn:
        if (s.stack == 0)
            return ActionError::NoChips;
        // An all-in that does not pass the top is only a call and needs no reopened betting.
        if (s.street_commit + s.stack > m_top && m_top > 0 && !may_raise(s))
            return ActionError::BettingNotReopened;
        return std::nullopt;
    }
    return ActionError::HandNotBetting;
}

// A refused action returns before anything is changed, so the turn stays where it was.
std::optional<ActionError> Hand::apply(int seat, Action action) {
    if (auto error = check(seat, action))
        return error;
    SeatState& s = *find(seat);
    const Chips before = s.street_commit;
    Chips new_top = m_top;
    switch (action.kind) {
    case ActionKind::Fold:
        s.folded = true;
        break;
    case ActionKind::Check:
        break;
    case ActionKind::Call:
        commit(s, m_top - s.street_commit);
        break;
    case ActionKind::Bet:
    case ActionKind::Raise:
        commit(s, action.to - s.street_commit);
        new_top = action.to;
        break;
    case ActionKind::AllIn:
        commit(s, s.stack);
        // An all-in for less than the top must not lower what the others owe.
        new_top = std::max(m_top, s.street_commit);
        break;
    }
    if (new_top > m_top) {
        const Chips increment = new_top - m_top;
        // A short all-in lifts the top but keeps the last raise and the `acted` flags: from a top
        // of 300 with a last raise of 200, an all-in to 400 puts the minimum at 600. The first bet
        // of a street counts as full whatever its size.
        if (increment >= std::max(m_last_raise, m_setup.big_blind_amount) || m_top == 0) {
            // A full raise: everybody else may act again with every option.
            m_last_raise = std::max(increment, m_setup.big_blind_amount);
            for (SeatState& other : m_seats)
                if (other.seat != seat)
                    other.acted = false;
        }
        m_top = new_top;
    }
    s.acted = true;
    // Taken after m_top is updated, so that may_raise does not count the seat's own raise as one
    // it has yet to answer.
    s.responded_top = m_top;
    m_records.push_back(
        ActionRecord{seat, m_street, action.kind, s.street_commit, s.street_commit - before, s.stack});
    // Comes after the record, because this call may hand back an uncalled bet and change the stack
    // and commitment just recorded.
    continue_from(seat);
    return std::nullopt;
}

void Hand::fold_out_of_turn(int seat) {
    SeatState* s = find(seat);
    if (!s || s->folded || m_phase == Phase::Complete)
        return;
    if (m_phase == Phase::Betting && m_to_act == seat) {
        apply(seat, Action{ActionKind::Fold});
        // continue_from adds no records, so the last one is still this fold.
        m_records.back().out_of_turn = true;
        return;
    }
    s->folded = true;
    s->acted = true;
    m_records.push_back(ActionRecord{seat, m_street, ActionKind::Fold, s->street_commit, 0, s->stack, true});
    // The hand can end here between streets too; the uncalled bet has then been returned already
    // and the second call finds no excess.
    if (live_count() == 1) {
        return_uncalled();
        settle_fold_win();
        return;
    }
    if (m_phase == Phase::Betting) {
        // The seat to act is unchanged unless the fold closed the street.
        const int current = *m_to_act;
        const SeatState& next = *find(current);
        // For example, the seat to act owes nothing, the folder was the only other seat with
        // chips, and a third seat is all in: no betting is left.
        if (betting_closed() || (next.acted && next.street_commit >= m_top))
            continue_from(current);
    }
}

void Hand::continue_from(int seat) {
    // Must come before the betting_closed test, or a last seat with its bet matched would wait for
    // another street instead of winning.
    if (live_count() == 1) {
        return_uncalled();
        settle_fold_win();
        return;
    }
    if (betting_closed()) {
        close_street();
        return;
    }
    // The next seat after `seat` that still owes an action.
    const auto after =
        std::find_if(m_seats.begin(), m_seats.end(), [&](const SeatState& s) { return s.seat > seat; });
    const std::size_t start = static_cast<std::size_t>(after - m_seats.begin());
    // Goes once round the table and reaches `seat` itself last; a start at the end of the list
    // wraps to the lowest seat.
    for (std::size_t i = 0; i < m_seats.size(); ++i) {
        const SeatState& s = m_seats[(start + i) % m_seats.size()];
        if (s.folded || s.stack == 0)
            continue;
        // The second test brings back seats that have acted but were passed by a short all-in;
        // they still have to call or fold.
        if (!s.acted || s.street_commit < m_top) {
            m_phase = Phase::Betting;
            m_to_act = s.seat;
            return;
        }
    }
    close_street();
}

// Gives back the part of the highest bet that no other seat matched, before the pots are derived.
// With bets of 500 and 300 and a fold at 100, 200 goes back and the top becomes 300. A folded
// seat's chips count as a match: had it folded at 400, only 100 would return.
void Hand::return_uncalled() {
    SeatState* top = nullptr;
    Chips second = 0;
    for (SeatState& s : m_seats) {
        if (!top || s.street_commit > top->street_commit) {
            if (top)
                second = std::max(second, top->street_commit);
            top = &s;
        } else {
            second = std::max(second, s.street_commit);
        }
    }
    // A folded seat's chips stay in the pot, whatever it bet.
    if (!top || top->folded || top->street_commit <= second)
        return;
    const Chips excess = top->street_commit - second;
    top->street_commit -= excess;
    top->total -= excess;
    top->stack += excess;
    m_top = top->street_commit;
    m_returned.emplace_back(top->seat, excess);
}

// The river goes straight to the showdown; after any other street the hand waits for
// deal_next_street.
void Hand::close_street() {
    m_to_act.reset();
    return_uncalled();
    if (m_street == Street::River) {
        settle_showdown();
        return;
    }
    m_phase = Phase::StreetComplete;
}

// No card is burned between streets, so in a stacked deck the board follows directly after the
// hole cards.
void Hand::deal_next_street() {
    assert(m_phase == Phase::StreetComplete && "deal_next_street outside a finished street");
    switch (m_street) {
    case Street::PreFlop:
        m_street = Street::Flop;
        for (int i = 0; i < 3; ++i)
            m_board.push_back(m_deck.deal());
        break;
    case Street::Flop:
        m_street = Street::Turn;
        m_board.push_back(m_deck.deal());
        break;
    case Street::Turn:
        m_street = Street::River;
        m_board.push_back(m_deck.deal());
        break;
    case Street::River:
        return;
    }
    start_street();
}

void Hand::start_street() {
    for (SeatState& s : m_seats) {
        s.street_commit = 0;
        s.acted = false;
        s.responded_top = 0;
    }
    m_top = 0;
    m_last_raise = m_setup.big_blind_amount;
    m_phase = Phase::Betting;
    // When at most one seat can still bet, this closes the new street at once and the caller has
    // to deal again without any action in between.
    continue_from(m_setup.dealer);
}

HandStrength Hand::strength(int seat) const {
    const SeatState* s = find(seat);
    assert(s && "strength of a seat not dealt in");
    std::vector<Card> cards{s->hole[0], s->hole[1]};
    cards.insert(cards.end(), m_board.begin(), m_board.end());
    return evaluate_best(cards);
}

// Expects return_uncalled to have run. If a bet of 300 into a pot of 100 is not called, the
// winner's `received` is 400, but only 100 is added to the stack here because the 300 is back
// already.
void Hand::settle_fold_win() {
    m_phase = Phase::Complete;
    m_to_act.reset();
    m_result = HandResult{};
    m_result.end = EndKind::FoldWin;
    m_result.pots = pots();
    m_result.returned = m_returned;
    const int winner = live_seats().front();
    m_result.winners = {winner};
    std::map<int, Chips> received;
    for (const auto& [seat, amount] : m_returned)
        received[seat] += amount;
    for (const Pot& pot : m_result.pots)
        received[winner] += pot.amount;
    find(winner)->stack += pot_total();
    m_result.received.emplace_back(winner, received[winner]);
    // A seat that got a bet back on an earlier street and folded later is listed after the winner.
    for (const auto& [seat, amount] : received)
        if (seat != winner && amount > 0)
            m_result.received.emplace_back(seat, amount);
}

void Hand::settle_showdown() {
    // Any cards not yet dealt are dealt now (a hand settled straight from an all-in).
    while (m_board.size() < 5)
        m_board.push_back(m_deck.deal());
    m_phase = Phase::Complete;
    m_to_act.reset();
    m_result = HandResult{};
    m_result.end = EndKind::Showdown;
    m_result.pots = pots();
    m_result.returned = m_returned;

    std::map<int, HandStrength> strengths;
    for (int seat : live_seats())
        strengths.emplace(seat, strength(seat));

    std::map<int, Chips> received;
    for (const auto& [seat, amount] : m_returned)
        received[seat] += amount;
    // Each pot is judged among its own eligible seats, so a short all-in can win the main pot
    // while another seat takes a side pot.
    for (const Pot& pot : m_result.pots) {
        std::uint32_t best = 0;
        for (int seat : pot.eligible)
            best = std::max(best, strengths.at(seat).point);
        // Winners in seat order from the seat after the dealer: the odd chips go to the first ones.
        std::vector<int> winners;
        for (int seat : m_dealing_order)
            if (std::find(pot.eligible.begin(), pot.eligible.end(), seat) != pot.eligible.end() &&
                strengths.at(seat).point == best)
                winners.push_back(seat);
        // A pot of 100 split three ways gives 33 each with 1 odd chip, so the first winner after
        // the dealer gets 34.
        const Chips share = pot.amount / static_cast<Chips>(winners.size());
        Chips odd = pot.amount % static_cast<Chips>(winners.size());
        for (int seat : winners) {
            const Chips won = share + (odd > 0 ? 1 : 0);
            received[seat] += won;
            find(seat)->stack += won; // returned bets are back in the stack already
            if (odd > 0)
                --odd;
        }
    }

    // `winners` names the holders of the best hand overall; a seat that wins only a side pot
    // appears in `received` but not here.
    std::uint32_t best = 0;
    for (const auto& [seat, strength] : strengths)
        best = std::max(best, strength.point);
    for (const auto& [seat, strength] : strengths) {
        if (strength.point != best)
            continue;
        m_result.winners.push_back(seat);
        if (!m_result.best)
            m_result.best = strength;
        // Tied hands can share board cards, so each card is added once.
        for (Card card : strength.best)
            if (std::find(m_result.winning_cards.begin(), m_result.winning_cards.end(), card) ==
                m_result.winning_cards.end())
                m_result.winning_cards.push_back(card);
    }

    // Winners come first, then the other seats that got chips, each group in seat order because
    // the map is sorted by seat.
    for (int seat : m_result.winners)
        if (received[seat] > 0)
            m_result.received.emplace_back(seat, received[seat]);
    for (const auto& [seat, amount] : received)
        if (amount > 0 &&
            std::find(m_result.winners.begin(), m_result.winners.end(), seat) == m_result.winners.end())
            m_result.received.emplace_back(seat, amount);
}

} // namespace holdem::server::engine
