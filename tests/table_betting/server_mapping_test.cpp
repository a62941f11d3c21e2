// The amounts a bet panel proposes, checked against the server's mapping of a "Betting" packet:
// each must be taken as the bet or raise it shows (or as all in when it is every chip), never
// raised to the server's minimum, turned into a call or negative.
#include "client/table/betting/keypad_entry.h"
#include "panel_fixture.h"
#include "server/engine/betting_request.h"

#include <gtest/gtest.h>

#include <functional>

namespace holdem::table {
namespace {

namespace engine = server::engine;
using engine::ActionKind;
using engine::Chips;

constexpr Chips big_blind = 200;

// Seat 0 deals, seat 1 posts 100 and seat 2 posts 200. With three players this makes seat 0 first
// to act before the flop and seat 1 first on the later streets.
engine::HandSetup three_seats(Chips stack0, Chips stack1, Chips stack2) {
    engine::HandSetup setup;
    setup.seats = {{0, stack0}, {1, stack1}, {2, stack2}};
    setup.dealer = 0;
    setup.small_blind = 1;
    setup.big_blind = 2;
    setup.small_blind_amount = big_blind / 2;
    setup.big_blind_amount = big_blind;
    return setup;
}

// What the client was told when the seat to act got its turn.
struct TurnEvent {
    int player_index; // -99 at a street's first turn
    // The amount the street stands at: 200 before the flop with only the blinds in, 700 after a
    // raise to 700, 0 on a flop without a bet.
    Chips user_betchip;
};

// `before` plays a fresh hand forward until the seat under test is the one to act; `event` must
// describe that same moment.
struct MappingCase {
    const char* name;
    engine::HandSetup setup;
    std::function<void(engine::Hand&)> before;
    TurnEvent event;
    bool max_known; // else MAX is unset (-1)
};

// A fatal assertion leaves only this helper, not the test that called it, and needs a function
// that returns void.
void apply(engine::Hand& hand, int seat, engine::Action action) {
    ASSERT_FALSE(hand.apply(seat, action)) << "seat " << seat;
}

// The seat left to act is, in order, 0, 0, 1, 2, 1, 1 and 2.
const MappingCase mapping_cases[] = {
    {"first turn before the flop",
     three_seats(10'000, 10'000, 10'000),
     [](engine::Hand&) {},
     {-99, big_blind},
     true},
    {"first turn before the flop, no MAX seat",
     three_seats(10'000, 10'000, 10'000),
     [](engine::Hand&) {},
     {-99, big_blind},
     false},
    {"facing a raise",
     three_seats(10'000, 10'000, 10'000),
     [](engine::Hand& h) {
         apply(h, 0, {ActionKind::Raise, 700});
     },
     {0, 700},
     true},
    {"facing a short all-in raise",
     three_seats(10'000, 550, 10'000),
     [](engine::Hand& h) {
         // The raise to 400 is 200 above the blind. Seat 1's all-in to 550 adds only 150 to that,
         // less than a full raise.
         apply(h, 0, {ActionKind::Raise, 400});
         apply(h, 1, {ActionKind::AllIn});
     },
     {1, 550},
     true},
    {"a short stack facing a raise",
     three_seats(10'000, 900, 10'000),
     [](engine::Hand& h) {
         // Another raise of 500 would need 1,200, and seat 1 has 900 in all, so its whole stack is
         // less than a full raise.
         apply(h, 0, {ActionKind::Raise, 700});
     },
     {0, 700},
     true},
    {"first turn on the flop",
     three_seats(10'000, 10'000, 10'000),
     [](engine::Hand& h) {
         apply(h, 0, {ActionKind::Call});
         apply(h, 1, {ActionKind::Call});
         apply(h, 2, {ActionKind::Check});
         // The check by the big blind closes the betting; the next street has to be dealt
         // explicitly before seat 1 can act again.
         h.deal_next_street();
     },
     {-99, 0},
     true},
    {"facing a bet on the flop",
     three_seats(10'000, 10'000, 10'000),
     [](engine::Hand& h) {
         apply(h, 0, {ActionKind::Call});
         apply(h, 1, {ActionKind::Call});
         apply(h, 2, {ActionKind::Check});
         h.deal_next_street();
         apply(h, 1, {ActionKind::Bet, 1'300});
     },
     {1, 1'300},
     false},
};

// The largest stack behind among the other seats still in the hand.
double largest_other_stack(const engine::Hand& hand, int seat) {
    // A seat that is all in has 0 behind and cannot win. After the short all-in the others hold
    // 9,600 and 0, which gives 9,600.
    Chips largest = 0;
    for (int other : hand.live_seats())
        if (other != seat)
            largest = std::max(largest, hand.stack(other));
    return static_cast<double>(largest);
}

TEST(BettingPanelAgainstTheServer, EveryAmountIsTakenAsProposed) {
    for (const MappingCase& c : mapping_cases) {
        SCOPED_TRACE(c.name);
        engine::Hand hand(c.setup, engine::Deck::stacked({}));
        c.before(hand);
        ASSERT_TRUE(hand.to_act());
        const int seat = *hand.to_act();
        // Proposed amounts are totals for the street, so chips already put in count too: the small
        // blind facing a raise has 100 + 9,900 = 10,000.
        const Chips everything = hand.street_commit(seat) + hand.stack(seat);

        testing::PanelTable t;
        t.data.Room_Blind = big_blind;
        t.data.User_InGameChips = hand.stack(seat);
        t.host->prev_chips = hand.street_commit(seat);
        t.host->pot = hand.pot_total();
        t.host->max = c.max_known ? largest_other_stack(hand, seat) : -1;
        // The minimum comes from the client's own function, fed with what the turn event told it,
        // so that calculation is tested against the server as well.
        t.open(std::min(everything, bet_cap),
               min_bet_value(c.event.player_index, c.event.user_betchip, hand.top(), big_blind));

        // The inputs run one after another on the same panel, each starting from what the last one
        // left. 0 and 1e12 lie outside the stacks used here, and half the chips plus 777 gives an
        // uneven amount, such as 5,777 out of 10,000.
        const std::vector<std::function<void()>> inputs = {
            [&] { t.panel->SetBettingValue(0); },
            [&] { t.panel->SetBettingValue(1e12); },
            [&] { t.panel->SetBettingValue(static_cast<double>(everything) / 2 + 777); },
            [&] { t.panel->OnQuickSetButtonsClick(1); },
            [&] { t.panel->OnQuickSetButtonsClick(2); },
            [&] { t.panel->OnQuickSetButtonsClick(3); },
            [&] { t.panel->OnQuickSetButtonsClick(4); },
            [&] { t.panel->OnQuickSetButtonsClick(5); },
            [&] { t.panel->OnQuickSetButtonsClick(0); },
            [&] { t.panel->OnKeypadPress(keypad_key::clear); },
            [&] { t.panel->OnKeypadPress(9); },
        };
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            SCOPED_TRACE("input " + std::to_string(k));
            inputs[k]();
            const Chips chips = t.host->chips;
            ASSERT_GE(chips, 0);
            // The request says RAISE even when nobody has bet yet; the server's mapping decides
            // whether that is a bet, a raise or all in.
            const auto mapped = engine::map_betting_request(hand, seat, {"RAISE", chips});
            ASSERT_TRUE(std::holds_alternative<engine::Action>(mapped)) << chips;
            const engine::Action action = std::get<engine::Action>(mapped);
            // A proposal of the seat's whole total must come back as all in, even if it is below a
            // full raise, so the bet-or-raise checks are skipped for it.
            if (chips == everything) {
                EXPECT_EQ(action.kind, ActionKind::AllIn) << chips;
                continue;
            }
            EXPECT_TRUE(action.kind == ActionKind::Bet || action.kind == ActionKind::Raise) << chips;
            EXPECT_EQ(action.to, chips) << "the server would change the amount";
        }
    }
}

} // namespace
} // namespace holdem::table
