#include "engine_test_support.h"
#include "server/engine/betting_request.h"
#include "server/engine/random_source.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace holdem::server::engine {
namespace {

HandSetup three_seats(Chips stack0 = 10000, Chips stack1 = 10000, Chips stack2 = 10000) {
    HandSetup setup;
    setup.seats = {{0, stack0}, {1, stack1}, {2, stack2}};
    setup.dealer = 0;
    setup.small_blind = 1;
    setup.big_blind = 2;
    setup.small_blind_amount = 100;
    setup.big_blind_amount = 200;
    return setup;
}

struct MappingCase {
    const char* word;
    Chips money;
    ActionKind kind;
    Chips to; // checked for bets and raises
};

TEST(BettingRequest, TheAmountDecidesFacingTheBigBlind) {
    // Seat 0 to act, 10000 behind, facing 200; the minimum raise is to 400.
    const MappingCase cases[] = {
        {"FOLD", 5000, ActionKind::Fold, 0},
        {"CALL", 200, ActionKind::Call, 0},
        {"CALL", 150, ActionKind::Call, 0},     // a stale, smaller call still calls
        {"CALL", 400, ActionKind::Raise, 400},  // the panel's minimum is sent as "CALL"
        {"RAISE", 300, ActionKind::Raise, 400}, // below the minimum: the minimum
        {"RAISE", 2500, ActionKind::Raise, 2500},
        {"BET", 2500, ActionKind::Raise, 2500},   // the word does not matter
        {"ALLIN", 3000, ActionKind::Raise, 3000}, // an all-in for less is a raise of its total
        {"ALLIN", 10000, ActionKind::AllIn, 0},
        {"RAISE", 99999, ActionKind::AllIn, 0}, // above the stack: all in
        {"", 200, ActionKind::Call, 0},
    };
    for (const MappingCase& c : cases) {
        Hand hand(three_seats(), Deck::stacked({}));
        const auto mapped = map_betting_request(hand, 0, {c.word, c.money});
        ASSERT_TRUE(std::holds_alternative<Action>(mapped)) << c.word << " " << c.money;
        const Action action = std::get<Action>(mapped);
        EXPECT_EQ(action.kind, c.kind) << c.word << " " << c.money;
        if (c.kind == ActionKind::Raise || c.kind == ActionKind::Bet) {
            EXPECT_EQ(action.to, c.to) << c.word << " " << c.money;
        }
    }
}

TEST(BettingRequest, CheckNeverBecomesACallAndOthersCannotAct) {
    Hand hand(three_seats(), Deck::stacked({}));
    EXPECT_EQ(std::get<ActionError>(map_betting_request(hand, 0, {"CHECK", 0})), ActionError::CannotCheck);
    EXPECT_EQ(std::get<ActionError>(map_betting_request(hand, 1, {"CALL", 200})), ActionError::NotYourTurn);
}

TEST(BettingRequest, ShortStackCallIsAllIn) {
    Hand hand(three_seats(150), Deck::stacked({}));
    const auto mapped = map_betting_request(hand, 0, {"CALL", 200});
    EXPECT_EQ(std::get<Action>(mapped).kind, ActionKind::AllIn);
}

TEST(BettingRequest, RaiseWhenBettingIsNotReopenedBecomesACall) {
    HandSetup setup = three_seats(10000, 10000, 10000);
    setup.seats.push_back({3, 500});
    setup.dealer = 3;
    setup.small_blind = 0;
    setup.big_blind = 1;
    Hand hand(setup, Deck::stacked({}));
    ASSERT_FALSE(hand.apply(2, {ActionKind::Raise, 400}));
    ASSERT_FALSE(hand.apply(3, {ActionKind::AllIn})); // to 500: short of a full raise
    ASSERT_FALSE(hand.apply(0, {ActionKind::Fold}));
    ASSERT_FALSE(hand.apply(1, {ActionKind::Call}));
    ASSERT_EQ(hand.to_act(), 2);
    const auto mapped = map_betting_request(hand, 2, {"RAISE", 2000});
    EXPECT_EQ(std::get<Action>(mapped).kind, ActionKind::Call);
}

// What the bet panel can offer: the client's bounds from the last event it read.
struct PanelBounds {
    Chips lower = 0;
    Chips upper = 0;
};

PanelBounds client_panel(const Hand& hand, int seat, bool street_start) {
    const Chips bb = hand.setup().big_blind_amount;
    // The client's minimum: the blind at a street's opening event with money on it, else the top.
    Chips min_bet = hand.top();
    if (street_start && hand.top() != 0)
        min_bet = bb;
    else if (hand.top() < 1)
        min_bet = bb / 2;
    const Chips all = hand.street_commit(seat) + hand.stack(seat);
    // MAX: the second-largest street total among seats still in the hand.
    std::vector<Chips> totals;
    for (int s : hand.live_seats())
        totals.push_back(hand.street_commit(s) + hand.stack(s));
    std::sort(totals.rbegin(), totals.rend());
    const Chips max = totals.size() > 1 ? totals[1] : totals[0];
    PanelBounds bounds;
    bounds.upper = std::min({max, all, Chips{50'000'000}});
    bounds.lower = std::min(bounds.upper, 2 * min_bet);
    return bounds;
}

TEST(BettingRequest, EveryAmountTheBetPanelOffersIsTaken) {
    SeededRandom random(99);
    int probes = 0;
    for (int n = 0; n < 3000; ++n) {
        HandSetup setup =
            three_seats(200 + random.below(20000), 200 + random.below(20000), 200 + random.below(20000));
        Hand hand(setup, Deck::shuffled(random));
        bool street_start = true;
        while (hand.phase() != Phase::Complete) {
            if (hand.phase() == Phase::StreetComplete) {
                hand.deal_next_street();
                street_start = true;
                continue;
            }
            const int seat = *hand.to_act();
            const PanelBounds bounds = client_panel(hand, seat, street_start);
            const Chips between =
                bounds.lower +
                static_cast<Chips>(random.below(static_cast<std::uint32_t>(bounds.upper - bounds.lower + 1)));
            for (Chips amount : {bounds.lower, bounds.upper, std::max(bounds.lower, between / 1000 * 1000)})
                for (const char* word : {"CALL", "BET", "RAISE", "ALLIN"}) {
                    const auto mapped = map_betting_request(hand, seat, {word, amount});
                    ASSERT_TRUE(std::holds_alternative<Action>(mapped))
                        << word << " " << amount << ": " << error_name(std::get<ActionError>(mapped));
                    ++probes;
                }
            // Then play one of the offered amounts on.
            const auto mapped =
                map_betting_request(hand, seat, {random.below(3) ? "CALL" : "RAISE", between});
            ASSERT_FALSE(hand.apply(seat, std::get<Action>(mapped)));
            street_start = false;
        }
    }
    EXPECT_GT(probes, 1000);
}

} // namespace
} // namespace holdem::server::engine
