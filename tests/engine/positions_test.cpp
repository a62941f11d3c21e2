#include "server/engine/positions.h"

#include <gtest/gtest.h>

namespace holdem::server::engine {
namespace {} // namespace

void PrintTo(const Positions& p, std::ostream* out) {
    *out << "{dealer " << p.dealer << ", sb " << p.small_blind << ", bb " << p.big_blind << "}";
}

namespace {

TEST(Positions, ANewcomerPlaysOnlyWhenTheBigBlindWouldBeItsSeat) {
    struct Case {
        std::vector<int> seats;
        int dealer;
        int newcomer;
        std::optional<Positions> expected;
    };
    const Case cases[] = {
        // Three seats and a newcomer right after the small blind: it is the big blind.
        {{0, 1, 3}, 0, 2, Positions{0, 1, 2}},
        {{0, 1, 3}, 3, 2, std::nullopt},       // the seat after the dealer is 0, then 1
        {{0, 1, 3}, 1, 2, std::nullopt},       // it would post the small blind
        {{0, 1, 3}, 1, 4, Positions{1, 3, 4}}, // beyond the last seat
        {{1, 2, 4}, 4, 0, std::nullopt},       // after the dealer comes 0 itself
        {{1, 2, 4}, 2, 0, Positions{2, 4, 0}}, // around the end of the table
        // Heads-up: the newcomer between them becomes the big blind of a three-handed hand when
        // the dealer sits before the other player.
        {{0, 2}, 2, 1, Positions{2, 0, 1}},
        {{0, 2}, 0, 1, std::nullopt},
        {{3, 5}, 3, 8, Positions{3, 5, 8}},
        {{3, 5}, 5, 8, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.seats) + " dealer " + std::to_string(c.dealer) +
                     " newcomer " + std::to_string(c.newcomer));
        EXPECT_EQ(positions_with_newcomer(c.seats, c.dealer, c.newcomer), c.expected);
    }
}

// As the button goes round the others, the big blind reaches every newcomer within one orbit.
TEST(Positions, TheBigBlindReachesANewcomerWithinOneOrbitOfTheButton) {
    for (int newcomer : {0, 2, 4, 5}) {
        const std::vector<int> seats = {1, 3};
        std::optional<int> dealer;
        int hands = 0;
        for (; hands < 2; ++hands) {
            dealer = next_positions(seats, dealer).dealer;
            if (positions_with_newcomer(seats, *dealer, newcomer))
                break;
        }
        EXPECT_LT(hands, 2) << "newcomer " << newcomer;
    }
}

} // namespace
} // namespace holdem::server::engine
