#pragma once

#include "common/cards.h"
#include "server/engine/hand.h"

#include <string>
#include <vector>

namespace holdem::server::engine::testing {

inline Card card(const char* text) {
    return *Card::from_text(text);
}

// A deck whose hole cards go to `holes` (in dealing order, two cards each) and whose board
// follows, as the hand deals them.
inline Deck deck_for(const std::vector<std::vector<const char*>>& holes,
                     const std::vector<const char*>& board) {
    std::vector<Card> top;
    for (int round = 0; round < 2; ++round)
        for (const auto& hole : holes)
            top.push_back(card(hole[round]));
    for (const char* c : board)
        top.push_back(card(c));
    return Deck::stacked(top);
}

// Stacks plus every chip committed, while the hand runs; stacks alone once it is settled.
inline Chips chips_on_table(const Hand& hand) {
    Chips total = hand.phase() == Phase::Complete ? 0 : hand.pot_total();
    for (const HandSeat& s : hand.setup().seats)
        total += hand.stack(s.seat);
    return total;
}

inline Chips starting_chips(const HandSetup& setup) {
    Chips total = 0;
    for (const HandSeat& s : setup.seats)
        total += s.stack;
    return total;
}

} // namespace holdem::server::engine::testing
