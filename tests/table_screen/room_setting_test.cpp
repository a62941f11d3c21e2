// "RoomSetting": the snapshot seats the local player and restores a hand in progress.
#include "client/core/scene/components/toggle.h"
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

// Six seats, the local player in seat 0 with opponents in seats 1 and 3 (views 0 and 2).
struct SnapshotFixture : TableFixture {
    // Opens a six-seat table and plays the player list to it as the server does: one packet per
    // opponent, each giving three members in all, then the end marker. The returned reference is
    // to the table opened last, so a test that loops over cases must call this again for each
    // case.
    HoldemMainScript& seat_two_opponents(int local = 0) {
        HoldemMainScript& t = open(6, local);
        deliver("PlayerList", entry(1, "Lee", 50000, 3));
        deliver("PlayerList", entry(3, "Park", 70000, 3));
        deliver("PlayerList", list_end());
        // Several tests read hook_calls[0] or compare the whole list, so anything recorded while
        // the table opened and filled has to go before the snapshot is delivered.
        hook_calls.clear();
        return t;
    }
    // The base is a table between hands: state "Stay", no street bets, no actions, no running
    // timer and -1 for the dealer. A test names only the members that matter to it, and the rest
    // keep these values.
    static Json snapshot(Json members) {
        Json s{{"RoomState", "Stay"},
               {"UserState", {{"0", "Playing"}, {"1", "Playing"}, {"3", "Playing"}}},
               {"UserAction", Json::object()},
               {"Timer_State", false},
               {"RoomBlind", {{"DB", -1}}},
               {"User_Chips", 100000}};
        // A given member replaces the base one whole and is not merged into it. Passing
        // "UserState" with only seat 0, for instance, leaves seats 1 and 3 without a state.
        for (auto& [key, value] : members.items())
            s[key] = value;
        return s;
    }
    core::Vec3 button() { return node("dealerChip").position(); }
    core::Vec3 place(std::string_view name) { return node(name).position(); }
};

// The total of 20,000 already includes the bets of this street, 2,000 from seat 0 and 4,000 from
// seat 3. The badge therefore shows the full 20,000 while the pile is built from the remaining
// 14,000, and the 6,000 stays in front of the seats.
TEST_F(SnapshotFixture, AFlopWithTwoStreetBetsShowsTheBoardTheBadgesAndThePileWithoutTheBets) {
    HoldemMainScript& t = seat_two_opponents();
    deliver("RoomSetting", snapshot({{"RoomState", "Flop"},
                                     {"CommunityCard", {"S14", "D9", "H2"}},
                                     {"UserBettingMoney", {{"0", 2000}, {"3", 4000}, {"1", 0}}},
                                     {"TotalMoney", 20000},
                                     {"RoundTopMoney", 4000}}));
    EXPECT_EQ(t.round_Type, core::Round_Type::Flop);
    EXPECT_EQ(data.Room_State, "Flop");
    // From the flop on, the current panel must be the one for betting after the pre-flop, so a
    // restored street has to switch it as well as the round type.
    EXPECT_TRUE(t.curPanel.get() == &node("bettingPanel_After_Preflop"));
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(shown("communityCard_" + std::to_string(k))) << k;
    EXPECT_FALSE(shown("communityCard_3"));
    EXPECT_EQ(node("communityCard_0").get<core::Image>()->sprite(),
              "spritebundle/Card_Option/Original/S14.png");
    EXPECT_TRUE(local().tableMoenyParent->active_self());
    EXPECT_EQ(local().tableMoney->text(), "2,000");
    EXPECT_EQ(local().BetMoney, 2000);
    EXPECT_TRUE(view(2).tableMoenyParent->active_self());
    EXPECT_EQ(view(2).tableMoney->text(), "4,000");
    // Seat 1 does have an entry, but its amount is 0, which hides the money box instead of showing
    // a zero.
    EXPECT_FALSE(view(0).tableMoenyParent->active_self());
    EXPECT_TRUE(shown("POTBadge"));
    EXPECT_EQ(text("POTTableMoneyUI"), "20,000");
    // The pile holds what was gathered before this street: 14,000 of a 100,000 buy-in.
    ASSERT_EQ(node("chipPilePoint").child_count(), 1u);
    EXPECT_EQ(node("chipPilePoint").child(0)->name(), "chip_25");
    // What each seat has put in on this street comes back, so the next call counts from it.
    EXPECT_EQ(t.PrevChips, 2000);
    EXPECT_EQ(view(2).PreveChips, 4000);
    EXPECT_EQ(view(0).PreveChips, 0);
}

// Five cards are sent in every case, so only "RoomState" can limit what is shown. On "Turn" the
// cards 0 to 3 are up and card 4 is not; "AllReady" shows none even though the cards are in the
// packet.
TEST_F(SnapshotFixture, TheStreetDecidesTheBoardCardsShown) {
    struct Case {
        const char* state;
        core::Round_Type round;
        int cards;
    };
    const Case cases[] = {
        {"PreFlop", core::Round_Type::Pre_Flop, 0}, {"Flop", core::Round_Type::Flop, 3},
        {"Turn", core::Round_Type::Turn, 4},        {"River", core::Round_Type::River, 5},
        {"Ending", core::Round_Type::End, 5},       {"AllReady", core::Round_Type::Start, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The table is opened anew for each case, so a card turned up by "Ending" cannot be
        // mistaken for one shown by "AllReady".
        HoldemMainScript& t = seat_two_opponents();
        deliver("RoomSetting",
                snapshot({{"RoomState", c.state}, {"CommunityCard", {"S2", "S3", "S4", "S5", "S6"}}}));
        EXPECT_EQ(t.round_Type, c.round);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(shown("communityCard_" + std::to_string(k)), k < c.cards) << k;
    }
}

// Only "Playing" puts the local player in the hand. "Idle" and "Loading" get the big blind offer
// in place of the action panel, while "Wait" and a missing entry get neither the hand nor the
// offer and keep the action panel.
TEST_F(SnapshotFixture, TheLocalSeatByItsState) {
    struct Case {
        const char* state; // "" for no entry
        bool dealt_in;
        bool big_blind_offered;
    };
    const Case cases[] = {
        {"Playing", true, false},
        {"Idle", false, true},
        {"Loading", false, true},
        // Ours: everybody between hands.
        {"Wait", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        seat_two_opponents();
        // Both opponents stay in the hand in every case, so the differences come from the local
        // seat's state alone.
        Json states{{"1", "Playing"}, {"3", "Playing"}};
        // An empty state string adds no key at all, which is how the case of a snapshot without
        // the local seat is made.
        if (*c.state)
            states["0"] = c.state;
        deliver("RoomSetting", snapshot({{"RoomState", "PreFlop"}, {"UserState", states}}));
        EXPECT_EQ(local().Play, c.dealt_in);
        EXPECT_EQ(shown("bigBlindRequestPanel"), c.big_blind_offered);
        EXPECT_EQ(shown("actionPanel"), !c.big_blind_offered);
        // The offer has to be the first hook called, with true as its payload. The list is checked
        // for being empty first because the cases without an offer may record nothing.
        const bool choice = !hook_calls.empty() && hook_calls[0].hook == "BigBlindOrNextGameButton" &&
                            hook_calls[0].payload == Json(true);
        EXPECT_EQ(choice, c.big_blind_offered);
        // Sit-out and watching are open to a participant not in the hand, locked for one in it.
        EXPECT_EQ(node("sitOutButton").get<core::Button>()->interactable(), !c.dealt_in);
        EXPECT_EQ(node("watchingModeButton").get<core::Button>()->interactable(), !c.dealt_in);
    }
}

// An "Idle" seat would normally get the big blind offer. Here the participation type, set after
// the table opens and before the snapshot, holds it back, and the sit-out button stays locked
// although the player is not in the hand.
TEST_F(SnapshotFixture, SittingOutIsOfferedNoBigBlind) {
    seat_two_opponents();
    data.ParticipationType = core::UserParticipation_Type::SitOut;
    deliver("RoomSetting", snapshot({{"RoomState", "Flop"}, {"UserState", {{"0", "Idle"}}}}));
    EXPECT_FALSE(shown("bigBlindRequestPanel"));
    EXPECT_FALSE(node("sitOutButton").get<core::Button>()->interactable());
}

// Leftovers are planted first: a coloured action label, a wrong name and a running opponent timer.
// The snapshot has no actions and no running timer, so it must put back both names, from the
// player's own data and from the player list, and stop the turn display.
TEST_F(SnapshotFixture, ADealtInSeatShowsItsNameAndNoRunningTurn) {
    seat_two_opponents();
    local().nameLabel->set_text("<color=#42A5F5>CALL</color>");
    view(0).nameLabel->set_text("old");
    view(0).IsTimer = true;
    deliver("RoomSetting", snapshot({{"RoomState", "Turn"}}));
    EXPECT_EQ(local().nameLabel->text(), "Kim");
    EXPECT_EQ(view(0).nameLabel->text(), "Lee");
    EXPECT_FALSE(view(0).IsTimer);
    EXPECT_EQ(local().myTrunImg->sprite(), "spritebundle/Table/TurnFrame_0.png");
    EXPECT_FALSE(local().myTurn->active_self());
}

// Ours: the snapshot names the receiver's stack behind and its own cards while it holds them.
TEST_F(SnapshotFixture, AResyncedPlayerGetsBackItsStackAndItsCards) {
    // The table starts with a stack of 100,000, so the 61,500 can only have come from the
    // snapshot.
    seat_two_opponents();
    deliver("RoomSetting",
            snapshot({{"RoomState", "Turn"}, {"User_Chips", 61500}, {"LCard", "C13"}, {"RCard", "S2"}}));
    EXPECT_EQ(data.User_InGameChips, 61500);
    EXPECT_EQ(local().moneyLabel->text(), "61,500");
    EXPECT_TRUE(local().handCard[0]->node().active_self());
    EXPECT_EQ(local().handCard[1]->sprite(), "spritebundle/Card_Option/Original/S2.png");
    // The back must go when the face comes up, or both would be active for the same card.
    EXPECT_FALSE(local().backCard[0]->node().active_self());
    // Between hands there are no cards to show.
    deliver("RoomSetting", snapshot({{"RoomState", "Stay"}, {"User_Chips", 70000}}));
    EXPECT_EQ(local().moneyLabel->text(), "70,000");
}

// Seat 6 at a six-seat table means watching, so no entry in "UserState" is the viewer's own, not
// even seat 0's. The snapshot still carries the base "User_Chips" of 100,000, which must not reach
// the viewer's stack. The local place is hidden and the sixth opponent place is used instead.
TEST_F(SnapshotFixture, AWatcherIsNeverDealtInByTheSnapshot) {
    open(6, 6);
    data.User_InGameChips = 0;
    deliver("RoomSetting",
            snapshot({{"RoomState", "Flop"}, {"UserState", {{"0", "Playing"}, {"1", "Playing"}}}}));
    EXPECT_FALSE(local().Play);
    EXPECT_EQ(data.User_InGameChips, 0);
    EXPECT_FALSE(shown("bigBlindRequestPanel"));
    EXPECT_FALSE(shown("player"));
    EXPECT_TRUE(shown("otherPlayer_5"));
}

// A restored label is the coloured action word, two spaces and the seat's bet on this street with
// a thousands separator, so 12000 with "RAISE" reads "RAISE  12,000".
TEST_F(SnapshotFixture, ActionLabelsComeBackDuringAHand) {
    seat_two_opponents();
    deliver("RoomSetting", snapshot({{"RoomState", "Turn"},
                                     {"UserState", {{"0", "Playing"}, {"1", "Playing"}, {"3", "Idle"}}},
                                     {"UserBettingMoney", {{"0", 12000}, {"1", 2500}}},
                                     {"UserAction", {{"0", "RAISE"}, {"1", "BB"}, {"3", "FOLD"}}}}));
    EXPECT_EQ(local().nameLabel->text(), "<color=#CDDC39>RAISE</color>  12,000");
    EXPECT_EQ(view(0).nameLabel->text(), "<color=#FF5E00>BB</color>  2,500");
    // Seat 3 is not in the hand: its name stays.
    EXPECT_EQ(view(2).nameLabel->text(), "Park");
}

// Seat 1 has 1,000 in on this street in every case, yet "CHECK" and "FOLD" show no amount. A word
// the table does not know, such as "WAVE", is shown without a colour but still with the amount.
TEST_F(SnapshotFixture, ActionLabelsByWord) {
    struct Case {
        const char* action;
        const char* label;
    };
    const Case cases[] = {
        {"CHECK", "<color=#42A5F5>CHECK</color>"},    {"CALL", "<color=#42A5F5>CALL</color>  1,000"},
        {"BET", "<color=#009688>BET</color>  1,000"}, {"ALLIN", "<color=#FF9800>ALLIN</color>  1,000"},
        {"FOLD", "<color=#969696>FOLD</color>"},      {"PB", "<color=#1DDB16>PB</color>  1,000"},
        {"SB", "<color=#FF5E00>SB</color>  1,000"},   {"WAVE", "WAVE  1,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        seat_two_opponents();
        deliver("RoomSetting", snapshot({{"RoomState", "Flop"},
                                         {"UserBettingMoney", {{"1", 1000}}},
                                         {"UserAction", {{"1", c.action}}}}));
        EXPECT_EQ(view(0).nameLabel->text(), c.label);
    }
}

// Seat 1 is "Playing" in the base snapshot, so it is the room's state that drops the "CALL" here
// and leaves the plain name.
TEST_F(SnapshotFixture, BetweenHandsTheActionLabelsAreNotRestored) {
    for (const char* state : {"Stay", "AllReady"}) {
        seat_two_opponents();
        deliver("RoomSetting", snapshot({{"RoomState", state}, {"UserAction", {{"1", "CALL"}}}}));
        EXPECT_EQ(view(0).nameLabel->text(), "Lee") << state;
    }
}

// The first snapshot greys two seats and leaves the caller in seat 3 untouched, which shows that
// the look is set seat by seat. Cards, character and name box are tinted along with the fold flag.
TEST_F(SnapshotFixture, FoldsAreGreyedAndOtherActionsClearTheLook) {
    seat_two_opponents();
    deliver("RoomSetting",
            snapshot({{"RoomState", "Flop"}, {"UserAction", {{"0", "FOLD"}, {"1", "FOLD"}, {"3", "CALL"}}}}));
    EXPECT_TRUE(local().fold);
    EXPECT_EQ(local().character_2D->color(), folded_character_colour);
    EXPECT_EQ(local().handCard[0]->color(), rgb255(100, 100, 100));
    EXPECT_EQ(local().backCard[1]->color(), rgb255(100, 100, 100));
    EXPECT_EQ(local().nameBox->color(), folded_colour);
    EXPECT_TRUE(view(0).IsFold);
    EXPECT_EQ(view(0).moneyLabel->color(), folded_colour);
    EXPECT_FALSE(view(2).IsFold);
    EXPECT_EQ(view(2).moneyLabel->color(), money_colour);

    // This goes to the same table on purpose: the fold flags and the grey tints set above must be
    // undone by "CHECK" and "CALL", or a seat would go on looking folded after a resync.
    deliver("RoomSetting",
            snapshot({{"RoomState", "Flop"}, {"UserAction", {{"0", "CHECK"}, {"1", "CALL"}}}}));
    EXPECT_FALSE(local().fold);
    EXPECT_EQ(local().handCard[0]->color(), core::Color{});
    EXPECT_FALSE(view(0).IsFold);
    EXPECT_EQ(view(0).nameBox->color(), core::Color{});
}

// "Timer_Time" is in tenths of a second.
TEST_F(SnapshotFixture, ARunningLocalTurnResumesWithItsElapsedTime) {
    // The hook gets the elapsed time in seconds, so a "Timer_Time" of 45 arrives as 4.5 and the
    // turn goes on from there rather than from zero.
    HoldemMainScript& t = seat_two_opponents();
    deliver("RoomSetting",
            snapshot({{"RoomState", "Flop"}, {"Timer_State", true}, {"StartIndex", 0}, {"Timer_Time", 45}}));
    ASSERT_EQ(hooks_called(), (std::vector<std::string>{"BettingTurn"}));
    EXPECT_DOUBLE_EQ(hook_calls[0].payload.get<double>(), 4.5);
    EXPECT_TRUE(t.context.BettingTimeOn);
    EXPECT_TRUE(local().myTurn->active_self());
    EXPECT_EQ(local().myTrunImg->sprite(), "spritebundle/Table/TurnFrame_1.png");

    // A turn clock already running takes the time instead of starting another.
    hook_calls.clear();
    // This play state marks the turn clock as already running. The second snapshot must then only
    // set the time, 70 tenths giving 7.0, because calling the hook again would start a second
    // clock.
    t.playState = core::PLAYSTATE_Type::BETTING;
    deliver("RoomSetting",
            snapshot({{"RoomState", "Flop"}, {"Timer_State", true}, {"StartIndex", 0}, {"Timer_Time", 70}}));
    EXPECT_TRUE(hook_calls.empty());
    EXPECT_DOUBLE_EQ(t.time, 7.0);
}

// Seat 3 is view 2 for the player in seat 0, so the ring there runs and the local action buttons
// are locked.
TEST_F(SnapshotFixture, ARunningOpponentTurnResumesItsRing) {
    HoldemMainScript& t = seat_two_opponents();
    deliver("RoomSetting",
            snapshot({{"RoomState", "Flop"}, {"Timer_State", true}, {"StartIndex", 3}, {"Timer_Time", 45}}));
    EXPECT_TRUE(view(2).IsTimer);
    EXPECT_TRUE(view(2).myTurn->active_self());
    EXPECT_EQ(view(2).myTrunImg->sprite(), "spritebundle/Table/TurnFrame_1.png");
    EXPECT_FALSE(node("actionButton_0").get<core::Button>()->interactable());
    frames();
    // After one frame the elapsed time is 4.5 seconds plus that frame. The ring is measured
    // against a turn 0.2 seconds shorter than the full one, so it is full slightly before the turn
    // ends.
    EXPECT_NEAR(view(2).timerImage->fill_amount(), (4.5 + frame) / (t.bettingTime - 0.2), 0.02);
    // Only the rest of the turn is played, so the timer stops here only if the 4.5 seconds were
    // counted.
    run_for(t.bettingTime - 4.5);
    EXPECT_FALSE(view(2).IsTimer);
}

// A seated player's place is the dealer's distance from the local seat around the table: for local
// seat 2 and dealer 1, one step back in a ring of six gives entry 5. A dealer of -1 sends the
// button to the start point, while -2 and 6 are no seats and leave it where it is.
TEST_F(SnapshotFixture, TheDealerButtonIsPutOnTheDealersPlace) {
    struct Case {
        int local;
        int dealer;
        const char* place; // "" when the button stays
    };
    const Case cases[] = {
        {0, -1, "startPoint"},
        // Seat 3 is view 2 for the player in seat 0, whose button place is entry 3.
        {0, 3, "dealerChipPoints_3"},
        {0, 0, "dealerChipPoints_0"},
        {2, 1, "dealerChipPoints_5"},
        // Watching: the view is the seat, the place its number plus one.
        {6, 3, "dealerChipPoints_4"},
        {6, 0, "dealerChipPoints_1"},
        {0, 6, ""},
        {0, -2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.local) + " / " + std::to_string(c.dealer));
        open(6, c.local);
        // The button is moved far away first, so that staying put can be told from being placed.
        node("dealerChip").set_position({-999, -999, 0});
        deliver("RoomSetting", snapshot({{"RoomState", "Flop"}, {"RoomBlind", {{"DB", c.dealer}}}}));
        if (*c.place)
            EXPECT_EQ(button(), place(c.place));
        else
            EXPECT_EQ(button(), (core::Vec3{-999, -999, 0}));
    }
}

// Keys below zero, past the last seat or not numeric are mixed with valid ones for seat 1. They
// must be skipped one by one, without spoiling the valid entry next to them.
TEST_F(SnapshotFixture, SeatsOutsideTheTableAreIgnoredEverywhereInTheSnapshot) {
    HoldemMainScript& t = seat_two_opponents();
    deliver("RoomSetting", snapshot({{"RoomState", "Flop"},
                                     {"UserBettingMoney", {{"-1", 500}, {"6", 700}, {"x", 9}, {"1", 1000}}},
                                     {"UserAction", {{"-3", "FOLD"}, {"99", "CALL"}, {"1", "CALL"}}},
                                     {"Timer_State", true},
                                     {"StartIndex", -1},
                                     {"TotalMoney", 5000},
                                     {"RoundTopMoney", 1000}}));
    EXPECT_EQ(view(0).PreveChips, 1000);
    EXPECT_EQ(view(0).nameLabel->text(), "<color=#42A5F5>CALL</color>  1,000");
    EXPECT_FALSE(local().fold);
    // "Timer_State" is true but the turn belongs to seat -1, so no turn may start for anybody.
    EXPECT_TRUE(hook_calls.empty());
    EXPECT_FALSE(t.context.BettingTimeOn);
    EXPECT_EQ(node("chipPilePoint").child(0)->name(), "chip_10");
}

} // namespace
} // namespace holdem::table::testing
