#pragma once

#include "common/cards.h"
#include "server/engine/random_source.h"

#include <vector>

namespace holdem::server::engine {

// The cards of one hand, dealt from the top. Nothing outside the hand reads cards not yet dealt.
class Deck {
public:
    // All 52 cards in a uniformly random order (Fisher-Yates).
    static Deck shuffled(RandomSource& random);
    // A given order, for stacked-deck tests: the first card is dealt first. Cards missing from
    // `top` follow in card-number order.
    static Deck stacked(const std::vector<Card>& top);

    Card deal();
    int remaining() const { return static_cast<int>(m_cards.size() - m_next); }

private:
    explicit Deck(std::vector<Card> cards) : m_cards(std::move(cards)) {}
    std::vector<Card> m_cards;
    std::size_t m_next = 0;
};

} // namespace holdem::server::engine
