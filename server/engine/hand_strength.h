#pragma once

#include "common/cards.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::server::engine {

enum class HandCategory {
    HighCard,
    OnePair,
    TwoPair,
    ThreeOfAKind,
    Straight,
    Flush,
    FullHouse,
    FourOfAKind,
    StraightFlush,
    RoyalStraightFlush,
};

// The best hand that can be made from some cards (the two hole cards alone, or with a board).
struct HandStrength {
    // Orders hands exactly: a higher point is a better hand, equal points tie. Comparable
    // between hands made from the same number of cards (always so at a showdown).
    std::uint32_t point = 0;
    HandCategory category = HandCategory::HighCard;
    // The cards that make the hand, most significant first (at most five).
    std::vector<Card> best;
};

// Best hand of 1 to 7 distinct cards (five or more through the showdown evaluator).
HandStrength evaluate_best(std::span<const Card> cards);

// "High Card", "One Pair", ... "Royal Straight Flush": the names of the result pictures.
std::string_view category_name(HandCategory category);

// The rank text the table shows: the leading card's rank ("2".."10", "J", "Q", "K", "A") and a
// space before the hand's name, e.g. "K One Pair", "10 Flush". Clients drop that prefix.
std::string rank_text(const HandStrength& strength);

} // namespace holdem::server::engine
