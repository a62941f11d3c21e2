#pragma once

#include "eval/hand_types.h"
#include "eval/hands.h"
#include "eval/odds_result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::eval {

struct ParsedHand {
    std::uint64_t mask = 0;
    int cards = 0;
};

// Per-player outcome counts over every way the rest of the board can fall.
struct OddsCounts {
    std::vector<std::int64_t> wins;
    std::vector<std::int64_t> ties;
    std::vector<std::int64_t> losses;
    std::int64_t totalHands = 0;
};

// Fast: counts boards by rank pattern (the same counts as Literal, far quicker); Literal: one board
// at a time, exactly as the counts are defined. Deals the fast path cannot take run literally.
enum class OddsMethod { Fast, Literal };

// Exact all-in odds over 64-bit card masks. Card index = rank + 13 x suit (rank 0 the deuce .. 12 the
// ace; suit 0 clubs, 1 diamonds, 2 hearts, 3 spades). Stateless: everything is in constant tables.
class Odds_Calculator {
public:
    static constexpr int Clubs = 0;
    static constexpr int Diamonds = 1;
    static constexpr int Hearts = 2;
    static constexpr int Spades = 3;

    static constexpr int Rank2 = 0;
    static constexpr int Rank3 = 1;
    static constexpr int Rank4 = 2;
    static constexpr int Rank5 = 3;
    static constexpr int Rank6 = 4;
    static constexpr int Rank7 = 5;
    static constexpr int Rank8 = 6;
    static constexpr int Rank9 = 7;
    static constexpr int RankTen = 8;
    static constexpr int RankJack = 9;
    static constexpr int RankQueen = 10;
    static constexpr int RankKing = 11;
    static constexpr int RankAce = 12;

    static constexpr int NumberOfCards = 52;
    static constexpr int CARD_WIDTH = 4;
    static constexpr std::uint32_t TOP_CARD_MASK = 0xF0000;
    static constexpr std::uint32_t SECOND_CARD_MASK = 0xF000;
    static constexpr std::uint32_t FIFTH_CARD_MASK = 0xF;
    static constexpr int THIRD_CARD_SHIFT = 8;
    static constexpr int SECOND_CARD_SHIFT = 12;
    static constexpr int TOP_CARD_SHIFT = 16;
    static constexpr int HANDTYPE_SHIFT = 24;

    static constexpr int CLUB_OFFSET = 13 * Clubs;
    static constexpr int DIAMOND_OFFSET = 13 * Diamonds;
    static constexpr int HEART_OFFSET = 13 * Hearts;
    static constexpr int SPADE_OFFSET = 13 * Spades;

    static constexpr std::uint32_t HANDTYPE_VALUE_HIGHCARD = hand_type_value(HandTypes::HighCard);
    static constexpr std::uint32_t HANDTYPE_VALUE_PAIR = hand_type_value(HandTypes::Pair);
    static constexpr std::uint32_t HANDTYPE_VALUE_TWOPAIR = hand_type_value(HandTypes::TwoPair);
    static constexpr std::uint32_t HANDTYPE_VALUE_TRIPS = hand_type_value(HandTypes::Trips);
    static constexpr std::uint32_t HANDTYPE_VALUE_STRAIGHT = hand_type_value(HandTypes::Straight);
    static constexpr std::uint32_t HANDTYPE_VALUE_FLUSH = hand_type_value(HandTypes::Flush);
    static constexpr std::uint32_t HANDTYPE_VALUE_FULLHOUSE = hand_type_value(HandTypes::FullHouse);
    static constexpr std::uint32_t HANDTYPE_VALUE_FOUR_OF_A_KIND = hand_type_value(HandTypes::FourOfAKind);
    static constexpr std::uint32_t HANDTYPE_VALUE_STRAIGHTFLUSH = hand_type_value(HandTypes::StraightFlush);

    // NextCard's results besides a card index.
    static constexpr int END_OF_TEXT = -1;
    static constexpr int NOT_A_CARD = -2;
    static constexpr int BAD_HAND_STRING = -3; // a "1" closing the text

    static int BitCount(std::uint64_t bitField);
    static int NextCard(std::string_view cards, std::size_t& index);
    static Result<ParsedHand> ParseHand(std::string_view hand);
    static Result<ParsedHand> ParseHand(std::string_view pocket, std::string_view board);
    static HandsRange Hands(std::uint64_t shared, std::uint64_t dead, int numberOfCards) {
        return HandsRange(shared, dead, numberOfCards);
    }
    static std::uint32_t Evaluate(std::uint64_t cards, int numberOfCards);
    static Result<OddsCounts> HandOdds(std::span<const std::string> pockets, std::string_view board,
                                       OddsMethod method = OddsMethod::Fast);
};

} // namespace holdem::eval
