/*
 * Exercises the seeded generator: equal seeds must give equal streams, a zero seed must still move
 * on, and ranged draws must spread evenly over a half-open interval.
 */
#include "client/core/util/uniform_random.h"

#include <gtest/gtest.h>

#include <array>

namespace holdem::core {
namespace {

TEST(Well512, SameSeedSameStreamOtherSeedOtherStream) {
    Well512 a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        auto value = a.next_uint32();
        EXPECT_EQ(value, b.next_uint32());
        differs = differs || value != c.next_uint32();
    }
    EXPECT_TRUE(differs);
}

TEST(Well512, ZeroSeedIsNotStuck) {
    Well512 random(0);
    auto first = random.next_uint32();
    bool changes = false;
    for (int i = 0; i < 16; ++i)
        changes = changes || random.next_uint32() != first;
    EXPECT_TRUE(changes);
}

TEST(Well512, RangeStaysInBoundsAndCoversEveryValue) {
    Well512 random(7);
    std::array<int, 9> counts{};
    for (int i = 0; i < 9000; ++i) {
        int value = random.range(-4, 5);
        ASSERT_GE(value, -4);
        ASSERT_LT(value, 5);
        ++counts[static_cast<std::size_t>(value + 4)];
    }
    for (int count : counts) {
        // 9000 draws over nine values average 1000 each, so these bounds allow 20 percent either
        // way; the fixed seed makes the counts repeatable.
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
    // An empty or reversed interval yields its lower bound.
    EXPECT_EQ(random.range(3, 3), 3);
    EXPECT_EQ(random.range(3, 1), 3);
    // The width here is 2^32 - 1, which overflows a signed int.
    int wide = random.range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

} // namespace
} // namespace holdem::core
