/*
 * Checks the hand evaluator from three sides: chosen hands against exact values, seven random
 * cards against the best of their five-card subsets, and full counts of five- and seven-card
 * hands. A value keeps the hand type from bit 24 up and five rank fields of four bits below it, so
 * comparing two values as integers compares the hands. The lookup tables are recomputed entry by
 * entry from plain rules.
 */
#include "eval/lookup_tables.h"
#include "eval/odds_calculator.h"
#include "eval_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <random>
#include <set>

namespace holdem::eval {
namespace {

using namespace testing;
using OC = Odds_Calculator;

// Ranks count from 0 for the deuce, so a nine is 7 and a king 11. Fields a type does not use must
// be 0, or equal hands would stop tying.
TEST(Evaluate, HandValuesCarryTheirFields) {
    struct Case {
        const char* cards;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"As Ks Qd Jc 10h 3d 2c", hand_value(HandTypes::Straight, OC::RankAce)},
        {"As 2d 3c 4h 5s Kd 9c", hand_value(HandTypes::Straight, OC::Rank5)},
        {"As 2s 3s 4s 5s Ad Ac", hand_value(HandTypes::StraightFlush, OC::Rank5)},
        {"Ah Kh Qh Jh Th 9h 8h", hand_value(HandTypes::StraightFlush, OC::RankAce)},
        {"Ah 9h 7h 4h 2h Kh Ad", hand_value(HandTypes::Flush, 12, 11, 7, 5, 2)},
        {"Ac Ad Ah As Kd Kc Qh", hand_value(HandTypes::FourOfAKind, 12, 11)},
        {"7c 7d 7h Ks Kd 2c 2h", hand_value(HandTypes::FullHouse, 5, 11)},
        {"7c 7d 7h Ks Kd Kc 2h", hand_value(HandTypes::FullHouse, 11, 5)}, // two trips
        {"9c 9d 9h As Kd 5c 2h", hand_value(HandTypes::Trips, 7, 12, 11)},
        {"9c 9d 5h 5s 3d 3c Kh", hand_value(HandTypes::TwoPair, 7, 3, 11)}, // three pairs, king kicks
        {"9c 9d 5h 5s 3d 3c 2h", hand_value(HandTypes::TwoPair, 7, 3, 1)},  // third pair's rank kicks
        {"9c 9d 5h 5s Ad Kc 2h", hand_value(HandTypes::TwoPair, 7, 3, 12)},
        {"9c 9d As Jh 7d 4c 2h", hand_value(HandTypes::Pair, 7, 12, 9, 5)},
        {"Ac Jd 9s 7h 5d 3c 2h", hand_value(HandTypes::HighCard, 12, 9, 7, 5, 3)},
        {"Ac Jd 9s 7h 5d", hand_value(HandTypes::HighCard, 12, 9, 7, 5, 3)},
        {"Ac Ad 9s 7h 5d 3c", hand_value(HandTypes::Pair, 12, 7, 5, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        EXPECT_EQ(value_of(c.cards), c.value);
    }
}

TEST(Evaluate, AceHighStraightValueIsTypeAndTopOnly) {
    std::uint32_t value = value_of("As Kd Qc Jh 10s");
    EXPECT_EQ(value >> 24, 4u);
    EXPECT_EQ((value >> 16) & 0xF, 12u);
    EXPECT_EQ(value & 0xFFFF, 0u);
    EXPECT_EQ(value & 0xF0000000u, 0u);
}

TEST(Evaluate, OrdersTheClassicMatchUps) {
    // The wheel loses to the six-high straight; the steel wheel beats four aces.
    EXPECT_LT(value_of("As 2d 3c 4h 5s Kd Kc"), value_of("6s 2d 3c 4h 5s Kd Kc"));
    EXPECT_GT(value_of("As 2s 3s 4s 5s Kd Qc"), value_of("As Ad Ac Ah 5s Kd Qc"));
    // Kickers decide within a type; unused cards never do.
    EXPECT_GT(value_of("Ac Ad Kc 7d 5h 3s 2c"), value_of("Ac Ad Qc Jd 9h 3s 2c"));
    // Both play A A K Q J; the 3 and 2 of one hand and the 4 and 2 of the other must leave no
    // trace.
    EXPECT_EQ(value_of("Ac Ad Kc Qd Jh 3s 2c"), value_of("Ah As Kd Qc Js 4d 2h"));
}

// Every 7-card hand scores what its best five cards score.
TEST(Evaluate, SevenCardsScoreTheirBestFive) {
    std::mt19937_64 random(20261223);
    for (int round = 0; round < 20000; ++round) {
        std::array<int, 52> deck{};
        for (int i = 0; i < 52; ++i)
            deck[i] = i;
        std::shuffle(deck.begin(), deck.end(), random);
        std::uint64_t seven = 0;
        for (int i = 0; i < 7; ++i)
            seven |= std::uint64_t{1} << deck[i];
        std::uint32_t best = 0;
        // Marks the other 45 cards as dead, leaving the 21 five-card subsets of the seven. The
        // mask keeps the complement within the 52 card bits.
        for (std::uint64_t five : OC::Hands(0, ~seven & ((std::uint64_t{1} << 52) - 1), 5))
            best = std::max(best, OC::Evaluate(five, 5));
        ASSERT_EQ(OC::Evaluate(seven, 7), best) << std::hex << seven;
    }
}

// Pins the order of every five-card hand: the number of distinct values and of hands per type.
TEST(Evaluate, AllFiveCardHandsFallIntoTheKnownClasses) {
    std::map<HandTypes, int> hands_per_type;
    std::set<std::uint32_t> values;
    for (std::uint64_t five : OC::Hands(0, 0, 5)) {
        std::uint32_t value = OC::Evaluate(five, 5);
        ++hands_per_type[type_of(value)];
        values.insert(value);
    }
    // One value for each class of hands that tie: merging two classes lowers the count, and
    // telling tied hands apart raises it.
    EXPECT_EQ(values.size(), 7462u);
    const std::map<HandTypes, int> expected{
        {HandTypes::HighCard, 1302540}, {HandTypes::Pair, 1098240},    {HandTypes::TwoPair, 123552},
        {HandTypes::Trips, 54912},      {HandTypes::Straight, 10200},  {HandTypes::Flush, 5108},
        {HandTypes::FullHouse, 3744},   {HandTypes::FourOfAKind, 624}, {HandTypes::StraightFlush, 40},
    };
    EXPECT_EQ(hands_per_type, expected);
}

TEST(LookupTables, EqualTheirRules) {
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(bits[i], std::popcount(unsigned(i)));
    for (int i = 0; i < 52; ++i)
        ASSERT_EQ(CardMasksTable[i], std::uint64_t{1} << i);

    // The order is part of the table: cards 51 and 50 have index 0, and cards 1 and 0 have the
    // last, 1325.
    int index = 0;
    for (int high = 51; high >= 1; --high)
        for (int low = high - 1; low >= 0; --low)
            ASSERT_EQ(TwoCardTable[index++], (std::uint64_t{1} << high) | (std::uint64_t{1} << low));

    for (unsigned set = 0; set < 8192; ++set) {
        ASSERT_EQ(nBitsTable[set], std::popcount(set));
        // An empty set gives 0, the same as a lone deuce, so the entry alone cannot tell them
        // apart.
        int top = set == 0 ? 0 : std::bit_width(set) - 1;
        ASSERT_EQ(topCardTable[set], top);

        // 0 means no straight, as the lowest one ends at rank 3, the five. Longer runs overwrite
        // shorter ones: ranks 0 to 5 give 5, not 4.
        int straight = 0;
        // Adding 13 first keeps the shift from going negative: rank -1 becomes 12, the ace below
        // the deuce.
        auto has = [set](int rank) { return (set >> ((rank + 13) % 13)) & 1; };
        for (int high = 3; high <= 12; ++high) // a run ending at high; rank -1 is the ace
            if (has(high) && has(high - 1) && has(high - 2) && has(high - 3) && has(high - 4))
                straight = high;
        ASSERT_EQ(straightTable[set], straight) << set;

        // The highest rank goes into bits 16 to 19 and the rest follow downwards; missing ranks
        // leave 0. Ranks 12, 1 and 0 give 0xC1000.
        std::uint32_t five = 0;
        int field = 4;
        for (int rank = 12; rank >= 0 && field >= 0; --rank)
            if (set & (1u << rank))
                five |= std::uint32_t(rank) << (4 * field--);
        ASSERT_EQ(topFiveCardsTable[set], five) << set;
    }
}

} // namespace
} // namespace holdem::eval

namespace holdem::eval {
namespace {

// Pins the order of every seven-card hand: hands per type and the number of distinct values.
TEST(Evaluate, AllSevenCardHandsFallIntoTheKnownClasses) {
    std::array<std::int64_t, 9> hands_per_type{};
    std::set<std::uint32_t> values;
    std::uint32_t last = 0;
    // Card numbers strictly fall from a to g, so each set of seven comes up once, 133,784,560 in
    // all.
    for (int a = 6; a < 52; ++a)
        for (int b = 5; b < a; ++b)
            for (int c = 4; c < b; ++c)
                for (int d = 3; d < c; ++d)
                    for (int e = 2; e < d; ++e)
                        for (int f = 1; f < e; ++f) {
                            const std::uint64_t six = (std::uint64_t{1} << a) | (std::uint64_t{1} << b) |
                                                      (std::uint64_t{1} << c) | (std::uint64_t{1} << d) |
                                                      (std::uint64_t{1} << e) | (std::uint64_t{1} << f);
                            for (int g = 0; g < f; ++g) {
                                const std::uint32_t value =
                                    Odds_Calculator::Evaluate(six | std::uint64_t{1} << g, 7);
                                ++hands_per_type[value >> 24];
                                // Neighbouring hands often share a value, and skipping repeats
                                // saves set insertions. Starting last at 0 loses nothing, since no
                                // seven cards score 0.
                                if (value != last) {
                                    values.insert(value);
                                    last = value;
                                }
                            }
                        }
    EXPECT_EQ(hands_per_type, (std::array<std::int64_t, 9>{23294460, 58627800, 31433400, 6461620, 6180020,
                                                           4047644, 3473184, 224848, 41584}));
    // Fewer than the 7462 five-card values, because the weakest hands cannot be the best of seven:
    // seven unpaired cards always hold something better than 7 5 4 3 2.
    EXPECT_EQ(values.size(), 4824u);
}

} // namespace
} // namespace holdem::eval
