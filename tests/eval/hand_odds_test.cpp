/*
 * Exercises HandOdds, which counts wins, ties and losses per player over the boards still
 * possible. Some tests pin counts that can be worked out by hand or compared with published
 * figures; the rest run one deal through both the Fast and the Literal method and demand equal
 * counts. Deals reach the calculator as card text, either written out or built by random_deal from
 * a seeded generator. odds() unwraps the result for the tests that expect success, while the
 * refusal test calls HandOdds directly to look at the error.
 */
#include "common/cards.h"
#include "eval/odds_calculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace holdem::eval {
namespace {

using OC = Odds_Calculator;

// A refused deal records a test failure with its error text, then hands back a default OddsCounts
// so the calling test can go on to its own checks.
OddsCounts odds(const std::vector<std::string>& pockets, std::string_view board,
                OddsMethod method = OddsMethod::Fast) {
    auto result = OC::HandOdds(pockets, board, method);
    EXPECT_TRUE(result) << (result ? "" : error_text(result.error()));
    return result ? result.value() : OddsCounts{};
}

// A tie is worth half a pot, which fits the two-player deals this is used for. A chopped single
// board gives (1 * 0.5 + 0) / 1 * 100 = 50.
double equity(const OddsCounts& counts, int player) {
    return (counts.ties[player] * 0.5 + counts.wins[player]) / counts.totalHands * 100;
}

// The vectors hold one entry per player, so comparing them whole also catches a difference in the
// number of players.
void expect_same_counts(const OddsCounts& a, const OddsCounts& b) {
    EXPECT_EQ(a.totalHands, b.totalHands);
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_EQ(a.ties, b.ties);
    EXPECT_EQ(a.losses, b.losses);
}

// With five board cards known nothing is left to deal, so the total is one and each player has a
// single 1 in wins, ties or losses.
TEST(HandOdds, FullBoardIsOneBoard) {
    for (OddsMethod method : {OddsMethod::Fast, OddsMethod::Literal}) {
        auto counts = odds({"As Ad", "Kc Kd"}, "2c 7h 9s Jd 3c", method);
        EXPECT_EQ(counts.totalHands, 1);
        EXPECT_EQ(counts.wins, (std::vector<std::int64_t>{1, 0}));
        EXPECT_EQ(counts.losses, (std::vector<std::int64_t>{0, 1}));

        // The board itself is an ace-high straight that neither pocket improves, so both players
        // play it and both get the tie.
        auto chop = odds({"2c 3d", "2h 3s"}, "As Ks Qd Jc 10h", method);
        EXPECT_EQ(chop.totalHands, 1);
        EXPECT_EQ(chop.ties, (std::vector<std::int64_t>{1, 1}));
        EXPECT_EQ(equity(chop, 0), 50.0);
    }
}

// Two pockets leave 48 cards. The expected totals are the ways to fill the board from the rest: 48
// choose 5 = 1712304, 47 choose 4 = 178365, 46 choose 3 = 15180, 45 choose 2 = 990, and 44 single
// cards.
TEST(HandOdds, BoardCountsFollowTheCardsLeft) {
    struct Case {
        const char* board;
        std::int64_t boards;
    };
    for (const Case c : {Case{"", 1712304}, Case{"2c", 178365}, Case{"2c 7h", 15180}, Case{"2c 7h 9s", 990},
                         Case{"2c 7h 9s Jd", 44}}) {
        SCOPED_TRACE(c.board);
        auto counts = odds({"As Ad", "Kc Kd"}, c.board);
        EXPECT_EQ(counts.totalHands, c.boards);
        // Every board must land in exactly one of the three counts for a player, so their sum is
        // the total.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(counts.wins[i] + counts.ties[i] + counts.losses[i], c.boards);
    }
}

// Too few, too many and unreadable cards share one error. "As Xd" is refused because reading stops
// at the bad card, which leaves a pocket of one.
TEST(HandOdds, PocketsMustHoldTwoCards) {
    for (auto pockets :
         {std::vector<std::string>{"As", "Kc Kd"}, std::vector<std::string>{"As Ad 2c", "Kc Kd"},
          std::vector<std::string>{"As Ad", ""}, std::vector<std::string>{"As Xd", "Kc Kd"}}) {
        auto result = OC::HandOdds(pockets, "");
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), OddsError::PocketCardCount);
        EXPECT_EQ(error_text(result.error()), "There must be two pocket cards.");
    }
    // A "1" as the last character is a different failure: the text itself is malformed, and that
    // error comes through even when the board holds it.
    auto trailing_one = OC::HandOdds(std::vector<std::string>{"As Ad", "Kc Kd"}, "2c 7h 1");
    ASSERT_FALSE(trailing_one);
    EXPECT_EQ(trailing_one.error(), OddsError::BadHandString);
}

// Swapping spades with hearts and diamonds with clubs turns one pocket into the other. Suits have
// no rank, so each win for one player has a mirror board that wins for the other.
TEST(HandOdds, MirroredPocketsHaveMirroredOdds) {
    auto counts = odds({"As Kd", "Ah Kc"}, "");
    EXPECT_EQ(counts.wins[0], counts.wins[1]);
    EXPECT_EQ(counts.ties[0], counts.ties[1]);
}

// The published figures are rounded, hence the tolerance of 1.5 percentage points. This catches
// gross errors; exact counts are left to the comparisons between methods.
TEST(HandOdds, AgreesWithPublishedPreflopEquities) {
    struct Case {
        std::vector<std::string> pockets;
        std::vector<double> percent; // rounded published figures
    };
    const Case cases[] = {
        {{"Ah Ad", "Kh Kd"}, {82.0, 18.0}}, {{"As Ks", "Qh Qd"}, {46.0, 54.0}},
        {{"Ah Kh", "2c 2d"}, {50.0, 50.0}}, {{"Ac Kd", "Ah Qc"}, {74.0, 26.0}},
        {{"Ah Ad", "7c 2d"}, {88.0, 12.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pockets[0] + " vs " + c.pockets[1]);
        auto counts = odds(c.pockets, "");
        for (std::size_t i = 0; i < c.percent.size(); ++i)
            EXPECT_NEAR(equity(counts, int(i)), c.percent[i], 1.5);
    }
}

// Deals of 2 to 9 players with 0 to 5 known board cards, dealt from a seeded shuffle.
struct Deal {
    std::vector<std::string> pockets;
    std::string board;
};

// Deals from the top of one shuffled deck, two cards a player and then the board, so no card
// repeats. The caller must keep 2 * players + board_cards within 52, since next is not checked.
Deal random_deal(std::mt19937_64& random, int players, int board_cards) {
    std::array<int, Card::count> deck{};
    for (int i = 0; i < Card::count; ++i)
        deck[i] = i;
    std::shuffle(deck.begin(), deck.end(), random);
    Deal deal;
    int next = 0;
    for (int p = 0; p < players; ++p) {
        deal.pockets.push_back(Card::from_number(deck[next])->text() + " " +
                               Card::from_number(deck[next + 1])->text());
        next += 2;
    }
    // Each board card is followed by a space, so the text ends in one; the parser strips
    // whitespace at the ends.
    for (int b = 0; b < board_cards; ++b)
        deal.board += Card::from_number(deck[next++])->text() + " ";
    return deal;
}

// The generator is taken by reference so that it moves on from deal to deal and from call to call;
// a copy would repeat the same deals.
void cross_check(std::mt19937_64& random, int deals, int fewest_board_cards, int most_board_cards) {
    std::uniform_int_distribution<int> player_count(2, 9);
    std::uniform_int_distribution<int> board_count(fewest_board_cards, most_board_cards);
    for (int round = 0; round < deals; ++round) {
        // The order in which the two arguments draw from the generator is up to the compiler, as
        // is the algorithm behind the distributions, so one seed can give other deals on another
        // toolchain.
        Deal deal = random_deal(random, player_count(random), board_count(random));
        SCOPED_TRACE(deal.board + "/ " + deal.pockets[0] + " / " + deal.pockets[1]);
        expect_same_counts(odds(deal.pockets, deal.board, OddsMethod::Fast),
                           odds(deal.pockets, deal.board, OddsMethod::Literal));
        // Stops at the first deal that differs, so the log shows one traced deal instead of
        // thousands.
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(HandOddsFastPath, MatchesTheLiteralCountOnRandomDeals) {
    std::mt19937_64 random(5151);
    cross_check(random, 3000, 3, 5);
}

// Fewer deals than above because each costs far more: two players with an empty board mean 1712304
// boards, against 990 after a flop.
TEST(HandOddsFastPath, MatchesTheLiteralCountOnRandomEarlyStreets) {
    std::mt19937_64 random(7707);
    cross_check(random, 120, 1, 2);
    cross_check(random, 10, 0, 0);
}

// Boards and pockets rich in one suit, where flushes and straight flushes decide.
TEST(HandOddsFastPath, MatchesTheLiteralCountWhereFlushesDecide) {
    // In the second deal, for example, 3h 4h with 5h 6h on the board makes a straight flush with
    // either 2h or 7h, while the other two players can only make higher plain flushes with hearts.
    const Deal deals[] = {
        {{"Ah Kh", "Qh Jh"}, "2h 7h"},
        {{"Ah 2c", "Kh Qh", "3h 4h"}, "5h 6h 9c"},
        {{"As 5s", "2s 3s", "Ad Ac"}, "4s Ks"},
        {{"9h 8h", "Th Jd", "Ah Ad", "7h 6h"}, "2h 3h 4h"},
        {{"Kd 2c", "Qd 3c", "Jd 4c"}, "Ad 5d 9d Td"},
        {{"Kc Qc", "Jc Tc"}, ""},
        {{"2c 3c", "2d 3d", "2h 3h", "2s 3s"}, "4c 4d"},
    };
    for (const Deal& deal : deals) {
        SCOPED_TRACE(deal.board + "/ " + deal.pockets[0]);
        expect_same_counts(odds(deal.pockets, deal.board, OddsMethod::Fast),
                           odds(deal.pockets, deal.board, OddsMethod::Literal));
    }
}

TEST(HandOddsFastPath, MatchesTheLiteralCountForCrowdedTables) {
    std::mt19937_64 random(1515);
    // 23 players and a flop use 46 + 3 = 49 cards. Three are left for two places, so there are
    // just 3 boards; ten players leave 29 cards and 406 boards.
    for (int players : {10, 15, 20, 23}) {
        Deal deal = random_deal(random, players, 3);
        SCOPED_TRACE(players);
        expect_same_counts(odds(deal.pockets, deal.board, OddsMethod::Fast),
                           odds(deal.pockets, deal.board, OddsMethod::Literal));
    }
}

// Odd input (repeated cards, too many board cards, one or no player) still gets the literal counts.
TEST(HandOddsFastPath, OddInputGetsTheLiteralCount) {
    const Deal deals[] = {
        {{"As As", "Kc Kd"}, "2c 7h 9s"},          // a pocket naming one card twice
        {{"As Kd", "As Qc"}, "2c 7h 9s"},          // a card in two pockets
        {{"As Kd", "Qs Qc"}, "Kd 7h 9s"},          // a board card in a pocket
        {{"As Kd", "Qs Qc"}, "2c 3c 4c 5c 6c 7c"}, // six board cards
        {{"As Kd"}, "2c 3c 4c"},
        {{}, "2c 3c 4c"},
    };
    for (const Deal& deal : deals) {
        // The trace prints the number of players and not a pocket, because the last deal has no
        // pocket to index.
        SCOPED_TRACE(deal.board + "/ " + std::to_string(deal.pockets.size()) + " players");
        expect_same_counts(odds(deal.pockets, deal.board, OddsMethod::Fast),
                           odds(deal.pockets, deal.board, OddsMethod::Literal));
    }
}

} // namespace
} // namespace holdem::eval
