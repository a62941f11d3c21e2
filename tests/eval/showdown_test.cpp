/*
 * Tests evaluate_showdown, which takes five to seven cards and gives a comparable value, a hand
 * name and the best five cards in display order. Cards are written as server names, a suit letter
 * followed by a rank from 2 to 14, and the helpers turn them into Card objects and back into text.
 * Written cases pin names, order and refusals; a seeded random run checks that the three results
 * agree with each other.
 */
#include "common/cards.h"
#include "eval/showdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

namespace holdem::eval {
namespace {

// Every name must be valid, because the result of from_server_name is dereferenced without a
// check.
std::vector<Card> server_cards(std::string_view names) {
    std::vector<Card> cards;
    std::istringstream in{std::string(names)};
    for (std::string name; in >> name;)
        cards.push_back(*Card::from_server_name(name));
    return cards;
}

std::string names_of(const std::array<Card, 5>& five) {
    std::string text;
    for (Card card : five)
        text += (text.empty() ? "" : " ") + card.server_name();
    return text;
}

TEST(Showdown, NamesTheHandAndItsBestFive) {
    struct Case {
        const char* cards;
        std::string_view name;
        const char* best_five;
    };
    // The cards that make the hand come first, highest rank first, then the kickers. Cards of
    // equal rank within a set or pair stand in the order S, D, H, C. In the two pair case a third
    // pair of threes is on hand, yet the single king is the better fifth card.
    const Case cases[] = {
        {"S14 S13 S12 S11 S10 D2 C3", "Royal Straight Flush", "S14 S13 S12 S11 S10"},
        {"H14 H2 H3 H4 H5 D14 C14", "Straight Flush", "H5 H4 H3 H2 H14"},
        {"C9 D9 H9 S9 D2 C13 H13", "Four of a Kind", "S9 D9 H9 C9 C13"},
        {"C9 D9 H9 S13 D13 C13 H2", "Full House", "S13 D13 C13 D9 C9"},
        {"D2 D7 D9 D11 D13 D4 S14", "Flush", "D13 D11 D9 D7 D4"},
        {"S10 D6 C7 H8 S9 D9 C2", "Straight", "S10 S9 H8 C7 D6"},
        {"C9 D9 H9 S14 D13 C5 H2", "Three of a Kind", "D9 H9 C9 S14 D13"},
        {"C9 D9 H5 S5 D3 C3 H13", "Two Pair", "D9 C9 S5 H5 H13"},
        {"C9 D9 S14 H11 D7", "One Pair", "D9 C9 S14 H11 D7"},
        {"C14 D11 S9 H7 D5 C3", "High Card", "C14 D11 S9 H7 D5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        auto hand = evaluate_showdown(server_cards(c.cards));
        ASSERT_TRUE(hand);
        EXPECT_EQ(hand->name, c.name);
        EXPECT_EQ(hand_name(hand->value), c.name);
        EXPECT_EQ(names_of(hand->best_five), c.best_five);
    }
}

// The ace counts low in a five-high straight, so it goes last although its rank is 14. The pair of
// nines is worth less than the straight and is ignored.
TEST(Showdown, WheelEndsWithItsAce) {
    auto hand = evaluate_showdown(server_cards("S14 D2 C3 H4 S5 D9 C9"));
    ASSERT_TRUE(hand);
    EXPECT_EQ(names_of(hand->best_five), "S5 H4 C3 D2 S14");
}

// The first two hands are both aces with K, Q, J in different suits, so they must tie exactly. The
// third has a ten in place of the jack and must be worth less.
TEST(Showdown, ValuesOrderHandsAndSplitEqualOnes) {
    auto a = evaluate_showdown(server_cards("S14 D14 C13 D12 H11 S3 C2"));
    auto b = evaluate_showdown(server_cards("H14 C14 S13 C12 S11 D4 D2"));
    auto c = evaluate_showdown(server_cards("H14 C14 S13 C12 S10 D4 D2"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->value, b->value);
    EXPECT_GT(b->value, c->value);
}

// Four cards, eight cards and a hand with the same ace twice all give no result.
TEST(Showdown, RefusesWrongCountsAndRepeats) {
    EXPECT_FALSE(evaluate_showdown(server_cards("S14 D14 C13 D12")));
    EXPECT_FALSE(evaluate_showdown(server_cards("S14 D14 C13 D12 H11 S3 C2 C4")));
    EXPECT_FALSE(evaluate_showdown(server_cards("S14 S14 C13 D12 H11")));
}

} // namespace
} // namespace holdem::eval

namespace holdem::eval {
namespace {

// On random deals the best five alone are worth the hand, come from the cards given, and the name
// follows the hand type.
TEST(Showdown, BestFiveAloneMakeTheHand) {
    std::mt19937 random(424242);
    std::vector<Card> deck;
    for (int n = 0; n < Card::count; ++n)
        deck.push_back(*Card::from_number(n));
    for (int round = 0; round < 5000; ++round) {
        std::shuffle(deck.begin(), deck.end(), random);
        // Goes through 5, 6 and 7 cards in turn, the sizes that are accepted.
        const std::size_t count = 5 + round % 3;
        std::vector<Card> cards(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(count));
        auto hand = evaluate_showdown(cards);
        ASSERT_TRUE(hand);
        auto alone = evaluate_showdown(hand->best_five);
        ASSERT_TRUE(alone);
        EXPECT_EQ(alone->value, hand->value);
        // Evaluating the five again must also keep their order, so the display order does not
        // depend on the cards that were left out.
        EXPECT_EQ(alone->best_five, hand->best_five);
        for (Card card : hand->best_five)
            EXPECT_NE(std::find(cards.begin(), cards.end(), card), cards.end());
        // The hand type sits above bit 24 and the top rank in the four bits from 16. A straight
        // flush, type 8, whose top rank is 12 (the ace) takes the separate royal name at index 9.
        const auto type = hand->value >> 24;
        EXPECT_EQ(hand->name,
                  type == 8 && ((hand->value >> 16) & 0xF) == 12 ? hand_names[9] : hand_names[type]);
    }
}

} // namespace
} // namespace holdem::eval
