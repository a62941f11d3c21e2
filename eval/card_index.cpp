#include "eval/card_index.h"

#include "eval/odds_calculator.h"

#include <array>

namespace holdem::eval {
namespace {

using OC = Odds_Calculator;

// Indexed by holdem::Suit (S, D, H, C).
constexpr std::array<int, 4> calculator_suit{OC::Spades, OC::Diamonds, OC::Hearts, OC::Clubs};
// Indexed by the calculator's suit (clubs, diamonds, hearts, spades).
constexpr std::array<Suit, 4> table_suit{Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades};

} // namespace

int calculator_index(Card card) {
    return card.rank() - Card::lowest_rank + 13 * calculator_suit[static_cast<int>(card.suit())];
}

Card card_from_calculator_index(int index) {
    return *Card::from_suit_and_rank(table_suit[index / 13], index % 13 + Card::lowest_rank);
}

std::uint64_t calculator_mask(std::span<const Card> cards) {
    std::uint64_t mask = 0;
    for (Card card : cards)
        mask |= std::uint64_t{1} << calculator_index(card);
    return mask;
}

} // namespace holdem::eval
