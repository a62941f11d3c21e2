/*
 * Tests how card text is read. NextCard takes one card at an index and moves the index on,
 * returning a card number or one of three codes: end of text, not a card, bad hand string.
 * ParseHand gathers such cards into a count and a bit mask, and BitCount counts the bits of a
 * mask. Most bad input just ends the hand early; a "1" as the last character is an error.
 */
#include "eval/odds_calculator.h"

#include <gtest/gtest.h>

#include <vector>

namespace holdem::eval {
namespace {

using OC = Odds_Calculator;

TEST(NextCard, ReadsEveryRankAndSuitSpelling) {
    struct Case {
        const char* text;
        int card;
    };
    // A card number is rank + 13 * suit, with ranks from 0 for a two to 12 for an ace and suits in
    // the order c, d, h, s. "10S" is 8 + 39 = 47.
    const Case cases[] = {
        {"2c", 0},       {"2C", 0},       {"9d", 7 + 13}, {"Th", 8 + 26},  {"tH", 8 + 26},
        {"10h", 8 + 26}, {"10S", 8 + 39}, {"jc", 9},      {"Qd", 10 + 13}, {"kH", 11 + 26},
        {"As", 12 + 39}, {"aS", 12 + 39}, {"   Kc", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t index = 0;
        EXPECT_EQ(OC::NextCard(c.text, index), c.card);
        // The first call must leave the index behind the card, or this one would read the same
        // card or part of it again.
        EXPECT_EQ(OC::NextCard(c.text, index), OC::END_OF_TEXT);
    }
}

TEST(NextCard, ReportsTheEndAndBadCharacters) {
    struct Case {
        const char* text;
        int result;
    };
    // A "1" followed by something other than "0" counts as the end of the text, while a "1" with
    // nothing behind it is a bad string. "10" is read as a ten but lacks a suit. Spaces are
    // skipped in front of a card; a tab is not.
    const Case cases[] = {
        {"", OC::END_OF_TEXT},    {"   ", OC::END_OF_TEXT},   {"1s", OC::END_OF_TEXT},
        {"11h", OC::END_OF_TEXT}, {"1", OC::BAD_HAND_STRING}, {"  1", OC::BAD_HAND_STRING},
        {"Xs", OC::NOT_A_CARD},   {"0s", OC::NOT_A_CARD},     {"A", OC::NOT_A_CARD},
        {"Ax", OC::NOT_A_CARD},   {"A s", OC::NOT_A_CARD},    {"10", OC::NOT_A_CARD},
        {"\tAs", OC::NOT_A_CARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t index = 0;
        EXPECT_EQ(OC::NextCard(c.text, index), c.result);
    }
}

TEST(ParseHand, CountsCardsAndStopsSilentlyAtTheFirstBadOne) {
    struct Case {
        const char* text;
        int cards;
        std::uint64_t mask;
    };
    // Each bit position is the card number: As 12 + 39 = 51, Kd 11 + 13 = 24, Th 8 + 26 = 34.
    const std::uint64_t as = std::uint64_t{1} << 51, kd = std::uint64_t{1} << 24, th = std::uint64_t{1} << 34;
    const Case cases[] = {
        {"", 0, 0},
        {"  \t ", 0, 0},
        {"As", 1, as},
        {"AsKd", 2, as | kd},
        {"As Kd 10h", 3, as | kd | th},
        {" As  Kd ", 2, as | kd},
        {"\f\v\r\nAs Kd\n\v", 2, as | kd}, // every C whitespace goes from both ends
        {"As\tKd", 1, as},                 // but inside only spaces separate
        {"As As", 2, as},                  // named twice: counted twice, one bit
        {"As Xd Kd", 1, as},               // stops at the bad card
        {"As 1d Kd", 1, as},               // "1" not followed by "0" ends the text
        {"As Kd 10", 2, as | kd},          // a ten without its suit
        {"AsKdTh", 3, as | kd | th},       // no separators needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = OC::ParseHand(c.text);
        ASSERT_TRUE(parsed);
        // The count and the mask are checked apart because they differ when a card is repeated:
        // "As As" gives two cards and one bit.
        EXPECT_EQ(parsed->cards, c.cards);
        EXPECT_EQ(parsed->mask, c.mask);
    }
}

TEST(ParseHand, ATrailingOneIsABadHandString) {
    // Good cards in front of the final "1" do not rescue the hand; the whole parse fails.
    for (const char* text : {"As 1", "1", "As Kd 1"}) {
        SCOPED_TRACE(text);
        auto parsed = OC::ParseHand(text);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error(), OddsError::BadHandString);
        EXPECT_EQ(error_text(parsed.error()), "Bad hand string");
    }
}

TEST(ParseHand, PocketAndBoardFormJoinsThem) {
    auto parsed = OC::ParseHand("As Kd", "2c 3c 4c");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->cards, 5);
    EXPECT_EQ(OC::BitCount(parsed->mask), 5);
    // The join puts a space between, so a pocket ending in "1" does not fail on its own.
    auto joined = OC::ParseHand("As 1", "0c");
    ASSERT_TRUE(joined);
    // In the joined text a space follows the "1", so reading ends there with one card. Joined
    // without the space, the two parts would have read as a ten of clubs.
    EXPECT_EQ(joined->cards, 1);
}

TEST(BitCount, CountsAcrossAllBytes) {
    EXPECT_EQ(OC::BitCount(0), 0);
    EXPECT_EQ(OC::BitCount(~std::uint64_t{0}), 64);
    // The highest and the lowest bit, to show that neither end of the word is missed.
    EXPECT_EQ(OC::BitCount(0x8000000000000001ull), 2);
    EXPECT_EQ(OC::BitCount((std::uint64_t{1} << 52) - 1), 52);
}

} // namespace
} // namespace holdem::eval
