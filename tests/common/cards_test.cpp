/*
 * Checks that a card's number, its server name and its text form all convert to one another.
 * Numbers run through spades, diamonds, hearts and clubs, thirteen ranks each from 2 up to the ace
 * as 14. Parsers return an empty result for a malformed name, and the two name forms differ in
 * strictness: the text form ignores case, the server form does not.
 */
#include "common/cards.h"

#include <gtest/gtest.h>

#include <set>

namespace holdem {
namespace {

TEST(Cards, NumberingFollowsSuitOrderAndRanks) {
    struct Case {
        int number;
        Suit suit;
        int rank;
        const char* server;
        const char* text;
    };
    // A number is suit * 13 + rank - 2. For example, 34 = 2 * 13 + 8 is the third suit, hearts,
    // with rank 10. The rows cover the ends of suits, the two-digit ten and the face cards.
    const Case cases[] = {
        {0, Suit::Spades, 2, "S2", "2s"},     {12, Suit::Spades, 14, "S14", "As"},
        {13, Suit::Diamonds, 2, "D2", "2d"},  {21, Suit::Diamonds, 10, "D10", "10d"},
        {34, Suit::Hearts, 10, "H10", "10h"}, {38, Suit::Hearts, 14, "H14", "Ah"},
        {39, Suit::Clubs, 2, "C2", "2c"},     {51, Suit::Clubs, 14, "C14", "Ac"},
        {48, Suit::Clubs, 11, "C11", "Jc"},   {49, Suit::Clubs, 12, "C12", "Qc"},
        {50, Suit::Clubs, 13, "C13", "Kc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        auto card = Card::from_number(c.number);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->suit(), c.suit);
        EXPECT_EQ(card->rank(), c.rank);
        EXPECT_EQ(card->server_name(), c.server);
        EXPECT_EQ(card->text(), c.text);
        EXPECT_EQ(Card::from_server_name(c.server), card);
        EXPECT_EQ(Card::from_text(c.text), card);
        EXPECT_EQ(server_name_to_text(c.server), c.text);
    }
    EXPECT_FALSE(Card::from_number(-1));
    EXPECT_FALSE(Card::from_number(52));
}

TEST(Cards, EveryCardRoundTripsThroughBothNames) {
    std::set<std::string> server_names;
    std::set<std::string> texts;
    for (int n = 0; n < Card::count; ++n) {
        Card card = *Card::from_number(n);
        server_names.insert(card.server_name());
        texts.insert(card.text());
        EXPECT_EQ(Card::from_server_name(card.server_name()), card);
        EXPECT_EQ(Card::from_text(card.text()), card);
    }
    // Catches two numbers that yield the same card, which the round trips alone would let pass.
    EXPECT_EQ(server_names.size(), 52u);
    EXPECT_EQ(texts.size(), 52u);
}

TEST(Cards, TextFormAcceptsTenSpellingsAndAnyCase) {
    EXPECT_EQ(Card::from_text("Th"), Card::from_text("10h"));
    EXPECT_EQ(Card::from_text("tH"), Card::from_text("10H"));
    EXPECT_EQ(Card::from_text("aS"), Card::from_text("As"));
    EXPECT_EQ(Card::from_text("kd"), Card::from_server_name("D13"));
}

TEST(Cards, RejectsMalformedNames) {
    // Ranks run from 2 to 14 without a leading zero, sign or space, some of which common number
    // parsers would accept.
    for (const char* bad :
         {"", "S", "S1", "S15", "S0", "S02", "s14", "X5", "S1a", "S+5", "S-5", "S144", "D 9"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Card::from_server_name(bad));
        EXPECT_FALSE(server_name_to_text(bad));
    }
    // Ace and jack exist only as letters here, so "1h" and "11h" are refused.
    for (const char* bad : {"", "A", "1h", "11h", "1", "Ax", "Zs", "Ass", "0s", "10", "100h", " As", "As "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Card::from_text(bad));
    }
}

} // namespace
} // namespace holdem
