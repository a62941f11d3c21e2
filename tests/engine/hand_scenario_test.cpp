/*
 * Plays scripted hands and compares pots, turns, stacks and refusals with figures worked out
 * beforehand. A test builds a setup, stacks the deck where the cards decide the outcome, and feeds
 * actions to the hand one seat at a time. apply and check return an optional error, so
 * ASSERT_FALSE on them means the action was accepted. When betting on a street before the river
 * ends, the hand waits in StreetComplete until the test calls deal_next_street; once one player is
 * left it settles by itself.
 */
#include "engine_test_support.h"

#include <gtest/gtest.h>

namespace holdem::server::engine {
namespace {

using testing::card;
using testing::deck_for;

// Takes three stacks or more, since seat 2 is the big blind; seat i gets stacks[i]. First to act
// before the flop is seat 3 with four stacks and seat 0 with three.
HandSetup four_seats(std::vector<Chips> stacks) {
    HandSetup setup;
    for (int i = 0; i < static_cast<int>(stacks.size()); ++i)
        setup.seats.push_back(HandSeat{i, stacks[i]});
    setup.dealer = 0;
    setup.small_blind = 1;
    setup.big_blind = 2;
    setup.small_blind_amount = 10;
    setup.big_blind_amount = 20;
    return setup;
}

Chips received(const HandResult& result, int seat) {
    for (const auto& [s, amount] : result.received)
        if (s == seat)
            return amount;
    return 0;
}

TEST(HandScenario, ThreeAllInsOfDifferentSizesMakeTwoSidePots) {
    // Dealing order 1, 2, 3, 0. Seat 2 holds the best hand, then seat 1, then seat 3.
    Hand hand(
        four_seats({1000, 500, 300, 2000}),
        deck_for({{"Kh", "Kd"}, {"Ah", "Ad"}, {"Qh", "Qd"}, {"5h", "6s"}}, {"2c", "7d", "9h", "Js", "3c"}));
    EXPECT_EQ(hand.dealing_order(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(hand.pot_total(), 30);
    ASSERT_EQ(hand.to_act(), 3);
    ASSERT_FALSE(hand.apply(3, {ActionKind::Raise, 100}));
    ASSERT_FALSE(hand.apply(0, {ActionKind::AllIn}));
    ASSERT_FALSE(hand.apply(1, {ActionKind::AllIn}));
    ASSERT_FALSE(hand.apply(2, {ActionKind::AllIn}));
    ASSERT_FALSE(hand.apply(3, {ActionKind::Call}));
    // Seats 0, 1 and 2 are all in for 1000, 500 and 300, and seat 3 calls up to 1000: 1000 + 500 +
    // 300 + 1000 = 2800.
    EXPECT_EQ(hand.pot_total(), 2800);
    ASSERT_EQ(hand.phase(), Phase::StreetComplete);
    EXPECT_TRUE(hand.betting_closed());

    const auto pots = hand.pots();
    ASSERT_EQ(pots.size(), 3u);
    // Each pot is one layer of the commitments: 300 from four seats is 1200, the next 200 from
    // three is 600, the last 500 from two is 1000.
    EXPECT_EQ(pots[0].amount, 1200);
    EXPECT_EQ(pots[0].eligible, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(pots[1].amount, 600);
    EXPECT_EQ(pots[1].eligible, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(pots[2].amount, 1000);
    EXPECT_EQ(pots[2].eligible, (std::vector<int>{0, 3}));

    // Only seat 3 still has chips, so no street needs an action and dealing alone reaches the
    // showdown.
    while (hand.phase() != Phase::Complete)
        hand.deal_next_street();
    EXPECT_EQ(hand.board().size(), 5u);
    const HandResult& result = hand.result();
    EXPECT_EQ(result.end, EndKind::Showdown);
    // Names the winner of the main pot only; seats 1 and 3 win side pots and appear in received
    // instead.
    EXPECT_EQ(result.winners, std::vector<int>{2});
    EXPECT_EQ(hand.stack(2), 1200);
    EXPECT_EQ(hand.stack(1), 600);
    EXPECT_EQ(hand.stack(3), 2000);
    EXPECT_EQ(hand.stack(0), 0);
    EXPECT_EQ(result.received, (std::vector<std::pair<int, Chips>>{{2, 1200}, {1, 600}, {3, 1000}}));
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->category, HandCategory::OnePair);
}

TEST(HandScenario, OddChipOfASplitGoesToTheFirstWinnerAfterTheDealer) {
    HandSetup setup = four_seats({1000, 1000, 1000});
    setup.small_blind_amount = 5;
    setup.big_blind_amount = 10;
    // Both remaining players play the board's straight.
    Hand hand(std::move(setup),
              deck_for({{"2h", "2d"}, {"3h", "3d"}, {"4h", "Kd"}}, {"5c", "6d", "7h", "8s", "9c"}));
    ASSERT_FALSE(hand.apply(0, {ActionKind::Call}));
    ASSERT_FALSE(hand.apply(1, {ActionKind::Fold}));
    ASSERT_FALSE(hand.apply(2, {ActionKind::Check}));
    // The small blind has folded, so seat 2 opens each street and the dealer, seat 0, closes it.
    // The last check on the river settles the hand, with no further deal.
    for (int street = 0; street < 3; ++street) {
        ASSERT_EQ(hand.phase(), Phase::StreetComplete);
        EXPECT_EQ(hand.pot_total(), 25);
        hand.deal_next_street();
        ASSERT_FALSE(hand.apply(2, {ActionKind::Check}));
        ASSERT_FALSE(hand.apply(0, {ActionKind::Check}));
    }
    ASSERT_EQ(hand.phase(), Phase::Complete);
    EXPECT_EQ(hand.result().winners, (std::vector<int>{0, 2}));
    // 25 chips halve to 12 with one left over. Counting on from the dealer, seat 2 comes before
    // seat 0, which is the dealer itself and so last.
    EXPECT_EQ(received(hand.result(), 2), 13);
    EXPECT_EQ(received(hand.result(), 0), 12);
    EXPECT_EQ(hand.stack(2), 1003);
    EXPECT_EQ(hand.stack(0), 1002);
    EXPECT_EQ(hand.stack(1), 995);
}

TEST(HandScenario, UncalledBetReturnsBeforeTheShowdown) {
    // Seat 2 (BB) shoves for 200 more than seat 3 can call; seat 3 is all in for 200.
    Hand hand(
        four_seats({1000, 1000, 1000, 200}),
        deck_for({{"2h", "7d"}, {"Ah", "Ad"}, {"Kh", "Kd"}, {"3s", "8c"}}, {"2c", "7s", "9h", "Js", "4c"}));
    ASSERT_FALSE(hand.apply(3, {ActionKind::AllIn}));
    ASSERT_FALSE(hand.apply(0, {ActionKind::Fold}));
    ASSERT_FALSE(hand.apply(1, {ActionKind::Fold}));
    // Seat 3's shove to 200 raised by 180, so the least raise is to 380 and 400 is legal.
    ASSERT_FALSE(hand.apply(2, {ActionKind::Raise, 400}));
    ASSERT_EQ(hand.phase(), Phase::StreetComplete);
    // 200 of the raise is uncalled and back in seat 2's stack.
    EXPECT_EQ(hand.street_commit(2), 200);
    EXPECT_EQ(hand.stack(2), 800);
    EXPECT_EQ(hand.pot_total(), 410);
    while (hand.phase() != Phase::Complete)
        hand.deal_next_street();
    const HandResult& result = hand.result();
    // Seat 1's 2h 7d would make two pair on this board and beat the aces, so the result also
    // depends on folded hands being left out.
    EXPECT_EQ(result.winners, std::vector<int>{2});
    EXPECT_EQ(result.returned, (std::vector<std::pair<int, Chips>>{{2, 200}}));
    // The returned 200 is counted here together with the pot of 410, though it is already in the
    // stack: 800 + 410 = 1210.
    EXPECT_EQ(received(result, 2), 610);
    EXPECT_EQ(hand.stack(2), 1210);
    EXPECT_EQ(hand.stack(3), 0);
}

TEST(HandScenario, FoldWinGivesTheBigBlindItsOwnBlindBackAndThePot) {
    Hand hand(four_seats({1000, 1000, 1000, 1000}), Deck::stacked({}));
    ASSERT_FALSE(hand.apply(3, {ActionKind::Fold}));
    ASSERT_FALSE(hand.apply(0, {ActionKind::Fold}));
    ASSERT_FALSE(hand.apply(1, {ActionKind::Fold}));
    ASSERT_EQ(hand.phase(), Phase::Complete);
    const HandResult& result = hand.result();
    EXPECT_EQ(result.end, EndKind::FoldWin);
    EXPECT_EQ(result.winners, std::vector<int>{2});
    EXPECT_EQ(received(result, 2), 30); // 10 returned, 20 pot
    // The small blind matched 10 of the 20. The big blind held 980 after posting, and 30 brings it
    // to 1010.
    EXPECT_EQ(hand.stack(2), 1010);
    EXPECT_EQ(hand.stack(1), 990);
}

TEST(HandScenario, HeadsUpDealerPostsTheSmallBlindAndActsFirstOnlyBeforeTheFlop) {
    HandSetup setup;
    setup.seats = {{0, 500}, {1, 500}};
    setup.dealer = 0;
    setup.small_blind = 0;
    setup.big_blind = 1;
    setup.small_blind_amount = 10;
    setup.big_blind_amount = 20;
    Hand hand(std::move(setup), Deck::stacked({}));
    EXPECT_EQ(hand.to_act(), 0);
    ASSERT_FALSE(hand.apply(0, {ActionKind::Call}));
    EXPECT_EQ(hand.to_act(), 1); // the big blind's option
    ASSERT_FALSE(hand.apply(1, {ActionKind::Check}));
    hand.deal_next_street();
    EXPECT_EQ(hand.to_act(), 1);
}

TEST(HandScenario, AntesAreDeadMoneyAndPostedBlindsAreLive) {
    HandSetup setup = four_seats({1000, 1000, 1000, 1000});
    setup.ante = 2;
    setup.posted = {3};
    Hand hand(std::move(setup), Deck::stacked({}));
    EXPECT_EQ(hand.pot_total(), 8 + 10 + 20 + 20);
    // The ante of 2 is in the pot but not in the street commitment, so seat 0 stands at 0. The
    // posted 20 does count, which is why seat 3 may check below.
    EXPECT_EQ(hand.street_commit(3), 20);
    EXPECT_EQ(hand.street_commit(0), 0);
    EXPECT_EQ(hand.to_act(), 3); // the posted blind still acts first: it may raise
    EXPECT_TRUE(hand.can(3, {ActionKind::Check}));
    EXPECT_FALSE(hand.can(0, {ActionKind::Check}));
}

// An empty expected means the action is legal.
struct LegalityCase {
    const char* name;
    Action action;
    std::optional<ActionError> expected;
};

// With a stack of 1000 and a big blind of 20, the least raise is to 40, one more big blind. A
// raise to exactly 1000 is refused because the whole stack has to go in as AllIn.
TEST(HandLegality, NoLimitMinimumsFacingTheBigBlind) {
    const LegalityCase cases[] = {
        {"fold", {ActionKind::Fold}, std::nullopt},
        {"check facing a bet", {ActionKind::Check}, ActionError::CannotCheck},
        {"call", {ActionKind::Call}, std::nullopt},
        {"bet while a bet stands", {ActionKind::Bet, 60}, ActionError::BetExists},
        {"raise below the minimum", {ActionKind::Raise, 39}, ActionError::BelowMinimum},
        {"minimum raise", {ActionKind::Raise, 40}, std::nullopt},
        {"raise of every chip", {ActionKind::Raise, 1000}, ActionError::MustGoAllIn},
        {"raise above the stack", {ActionKind::Raise, 1001}, ActionError::AboveStack},
        {"all in", {ActionKind::AllIn}, std::nullopt},
    };
    for (const LegalityCase& c : cases) {
        Hand hand(four_seats({1000, 1000, 1000, 1000}), Deck::stacked({}));
        EXPECT_EQ(hand.check(3, c.action), c.expected) << c.name;
        // Turn comes before the other rules: seat 0 gets NotYourTurn even for an amount that is
        // wrong in itself.
        EXPECT_EQ(hand.check(0, c.action), ActionError::NotYourTurn) << c.name;
    }
}

TEST(HandLegality, RaiseSizeSetsTheNextMinimum) {
    Hand hand(four_seats({1000, 1000, 1000, 1000}), Deck::stacked({}));
    ASSERT_FALSE(hand.apply(3, {ActionKind::Raise, 70})); // a raise of 50
    // The next raise must add at least as much as the last one: 70 + 50 = 120.
    EXPECT_EQ(hand.min_raise_to(), 120);
    EXPECT_EQ(hand.check(0, {ActionKind::Raise, 119}), ActionError::BelowMinimum);
    EXPECT_FALSE(hand.check(0, {ActionKind::Raise, 120}));
}

TEST(HandLegality, ShortAllInDoesNotReopenBettingForSeatsThatActed) {
    // Seat 3 raises to 100, seat 0 calls, seat 1 goes all in for 130 (a raise of 30, short of 80).
    Hand hand(four_seats({1000, 130, 1000, 1000}), Deck::stacked({}));
    ASSERT_FALSE(hand.apply(3, {ActionKind::Raise, 100}));
    ASSERT_FALSE(hand.apply(0, {ActionKind::Call}));
    ASSERT_FALSE(hand.apply(1, {ActionKind::AllIn}));
    // The big blind has not acted since the raise to 100 and may raise.
    EXPECT_FALSE(hand.check(2, {ActionKind::Raise, 300}));
    ASSERT_FALSE(hand.apply(2, {ActionKind::Call}));
    // Seat 3 faced only the short all-in since it acted: call or fold.
    EXPECT_EQ(hand.check(3, {ActionKind::Raise, 300}), ActionError::BettingNotReopened);
    // All in for 1000 would go above 130, so it is barred like a raise; calling the extra 30 stays
    // open.
    EXPECT_EQ(hand.check(3, {ActionKind::AllIn}), ActionError::BettingNotReopened);
    EXPECT_FALSE(hand.check(3, {ActionKind::Call}));
}

TEST(HandFlow, OutOfTurnFoldOfTheLastOpponentEndsTheHand) {
    Hand hand(four_seats({1000, 1000, 1000}), Deck::stacked({}));
    hand.fold_out_of_turn(1);
    EXPECT_EQ(hand.to_act(), 0);
    hand.fold_out_of_turn(2);
    ASSERT_EQ(hand.phase(), Phase::Complete);
    EXPECT_EQ(hand.result().winners, std::vector<int>{0});
    // Seat 0 had put in nothing, so it gains both blinds: 10 + 20.
    EXPECT_EQ(hand.stack(0), 1030);
}

// Seat 3 has already checked on the flop, so its fold neither moves the turn nor ends the street;
// seat 0's check closes it.
TEST(HandFlow, OutOfTurnFoldThatLeavesEveryoneMatchedClosesTheStreet) {
    Hand hand(four_seats({1000, 1000, 1000, 1000}), Deck::stacked({}));
    ASSERT_FALSE(hand.apply(3, {ActionKind::Call}));
    ASSERT_FALSE(hand.apply(0, {ActionKind::Call}));
    ASSERT_FALSE(hand.apply(1, {ActionKind::Call}));
    ASSERT_EQ(hand.to_act(), 2);
    ASSERT_FALSE(hand.apply(2, {ActionKind::Check}));
    hand.deal_next_street();
    ASSERT_EQ(hand.to_act(), 1);
    ASSERT_FALSE(hand.apply(1, {ActionKind::Check}));
    ASSERT_FALSE(hand.apply(2, {ActionKind::Check}));
    ASSERT_FALSE(hand.apply(3, {ActionKind::Check}));
    hand.fold_out_of_turn(3); // already acted; seat 0 still to act
    EXPECT_EQ(hand.to_act(), 0);
    ASSERT_FALSE(hand.apply(0, {ActionKind::Check}));
    EXPECT_EQ(hand.phase(), Phase::StreetComplete);
}

} // namespace
} // namespace holdem::server::engine
