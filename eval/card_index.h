#pragma once

#include "common/cards.h"

#include <cstdint>
#include <span>

namespace holdem::eval {

// The calculator's card index (rank 0..12 + 13 x suit, suits clubs, diamonds, hearts, spades) of a
// table card, and back.
int calculator_index(Card card);
Card card_from_calculator_index(int index);
std::uint64_t calculator_mask(std::span<const Card> cards);

} // namespace holdem::eval
