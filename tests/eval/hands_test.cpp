/*
 * Checks the range that Hands(shared, dead, cards) yields: 64-bit masks with one bit per card,
 * each holding the shared cards and filled up to the wanted size from cards that are not dead. The
 * loops count what comes out and compare it with choose(), the binomial coefficient. The later
 * tests cover six and seven cards, sizes that cannot be filled, and too few free cards.
 */
#include "eval/odds_calculator.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>

namespace holdem::eval {
namespace {

using OC = Odds_Calculator;

// Multiplying before dividing keeps each division exact, since after step i the result is itself a
// binomial coefficient. choose(4, 2) runs 1 * 3 / 1 = 3, then 3 * 4 / 2 = 6. A k outside 0 to n
// gives 0.
std::int64_t choose(int n, int k) {
    if (k < 0 || k > n)
        return 0;
    std::int64_t result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

// Every k-card completion appears once, holds the shared cards and avoids the dead ones.
TEST(Hands, YieldsEveryCompletionOnceForEveryK) {
    const std::uint64_t shared = (std::uint64_t{1} << 3) | (std::uint64_t{1} << 40);
    // Bit 40 is both shared and dead on purpose: a shared card stays in the hand even when the
    // dead mask names it. The union has four bits, which leaves 48 free cards.
    const std::uint64_t dead = (std::uint64_t{1} << 7) | (std::uint64_t{1} << 51) | (std::uint64_t{1} << 40);
    const int free_cards = 52 - std::popcount(shared | dead);
    for (int k = 0; k <= 5; ++k) {
        SCOPED_TRACE(k);
        std::set<std::uint64_t> seen;
        std::int64_t yielded = 0;
        for (std::uint64_t hand : OC::Hands(shared, dead, 2 + k)) {
            ++yielded;
            seen.insert(hand);
            ASSERT_EQ(hand & shared, shared);
            ASSERT_EQ(hand & dead & ~shared, 0u);
            ASSERT_EQ(std::popcount(hand), 2 + k);
        }
        EXPECT_EQ(yielded, choose(free_cards, k));
        // The set drops repeats, so equal sizes prove that no hand came twice.
        EXPECT_EQ(static_cast<std::int64_t>(seen.size()), yielded);
    }
}

TEST(Hands, SixAndSevenCardCompletionsAreCountedToo) {
    // Clears the low 14 bits of a full 52-card mask, which keeps the run short: 3003 hands for six
    // cards and 3432 for seven.
    const std::uint64_t dead = (std::uint64_t{1} << 52) - 1 - 0x3FFF; // 14 cards free
    for (int k : {6, 7}) {
        std::int64_t yielded = 0;
        for (std::uint64_t hand : OC::Hands(0, dead, k)) {
            ASSERT_EQ(std::popcount(hand), k);
            ++yielded;
        }
        EXPECT_EQ(yielded, choose(14, k));
    }
}

TEST(Hands, OtherCountsYieldOneMask) {
    struct Case {
        std::uint64_t shared;
        int cards;
        std::uint64_t only;
    };
    // With all shared cards already in place the one mask is the shared hand. A size below the
    // shared count, above seven or negative still gives one mask, an empty one, and not an empty
    // range.
    for (const Case c : {Case{0b111, 3, 0b111}, Case{0b111, 2, 0}, Case{0, 8, 0}, Case{0, -1, 0}}) {
        std::vector<std::uint64_t> hands;
        for (std::uint64_t hand : OC::Hands(c.shared, 0, c.cards))
            hands.push_back(hand);
        EXPECT_EQ(hands, std::vector<std::uint64_t>{c.only});
    }
}

TEST(Hands, NotEnoughFreeCardsYieldsNothing) {
    const std::uint64_t dead = (std::uint64_t{1} << 52) - 1 - 0xF; // four cards free
    for (int k = 1; k <= 7; ++k) {
        std::int64_t yielded = 0;
        for (std::uint64_t hand : OC::Hands(0, dead, k)) {
            (void)hand;
            ++yielded;
        }
        // Four free cards give 4, 6, 4 and 1 hands for k from 1 to 4. From 5 on choose() is 0, so
        // the loop body must not run.
        EXPECT_EQ(yielded, choose(4, k));
    }
}

} // namespace
} // namespace holdem::eval
