#pragma once

#include "common/cards.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace holdem::eval {

// Hand names as the result pictures ("GameResult/" + name) are named, weakest first; the last is the
// ace-high straight flush.
inline constexpr std::array<std::string_view, 10> hand_names{
    "High Card", "One Pair",   "Two Pair",       "Three of a Kind", "Straight",
    "Flush",     "Full House", "Four of a Kind", "Straight Flush",  "Royal Straight Flush",
};

struct ShowdownHand {
    // Totally ordered: a larger value is a better hand, equal values split. Same order as the odds
    // calculator's Evaluate (it is that value).
    std::uint32_t value = 0;
    // The five cards that make the hand, most significant first (the quads before the kicker, a
    // straight from its top card, the five-high straight ending with its ace).
    std::array<Card, 5> best_five{};
    std::string_view name;
};

// The best hand within 5 to 7 distinct cards; nullopt for any other count or a card given twice.
std::optional<ShowdownHand> evaluate_showdown(std::span<const Card> cards);

// The name of a hand value (one of hand_names).
std::string_view hand_name(std::uint32_t value);

} // namespace holdem::eval
