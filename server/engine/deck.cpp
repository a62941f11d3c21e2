/*
 * Builds the card order for one hand, shuffled or stacked, and deals by moving an index forward,
 * so a dealt card stays in the vector but is not dealt again.
 */
#include "server/engine/deck.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace holdem::server::engine {

namespace {

std::vector<Card> ordered_cards() {
    std::vector<Card> cards;
    cards.reserve(Card::count);
    for (int number = 0; number < Card::count; ++number)
        cards.push_back(*Card::from_number(number));
    return cards;
}

} // namespace

Deck Deck::shuffled(RandomSource& random) {
    std::vector<Card> cards = ordered_cards();
    // Position i itself can be drawn, so a card may stay in place.
    for (std::uint32_t i = Card::count - 1; i > 0; --i)
        std::swap(cards[i], cards[random.below(i + 1)]);
    return Deck(std::move(cards));
}

Deck Deck::stacked(const std::vector<Card>& top) {
    std::vector<Card> cards = top;
    for (Card card : ordered_cards())
        if (std::find(top.begin(), top.end(), card) == top.end())
            cards.push_back(card);
    // A card repeated in `top` is kept twice, which pushes the size past the full count.
    assert(cards.size() == static_cast<std::size_t>(Card::count) && "a stacked deck repeats a card");
    return Deck(std::move(cards));
}

Card Deck::deal() {
    assert(m_next < m_cards.size() && "dealt past the end of the deck");
    return m_cards[m_next++];
}

} // namespace holdem::server::engine
