// Participation changes for every player, the rebuy panel and the big-blind answers, on the
// shipped table scenes.
#include "client/core/scene/components/slider.h"
#include "client/core/util/money_text.h"
#include "client/table/bubbles/emoticon_button_action.h"
#include "client/table/menu/menu_hooks.h"
#include "client/table/participation/participation_hooks.h"
#include "client/table/participation/rebuy_panel.h"
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

using core::UserParticipation_Type;

// Packets reach a six-seat table whose menu and participation hooks are the real ones, so a test
// delivers a change and reads the result from the nodes, the shared data and the packets sent. The
// helpers go through table, so open_at must run first in each test.
struct Participation : TableFixture {
    // Seats 0 to 5 are places at the table; 6, the member count, opens the screen as a watcher.
    // The room values are set before the scene is opened because the screen reads them while
    // opening. The opening packets are settled and then cleared, so sent() later holds only what
    // the test itself caused.
    HoldemMainScript& open_at(int seat) {
        data.Room_MaxMember = 6;
        data.Room_Index = seat;
        data.Room_ID = "Free6.1";
        core::Scene* loaded = scenes.load_scene("H_Player_Match_6");
        EXPECT_NE(loaded, nullptr);
        TableHooks hooks = recording_hooks();
        // The two fills go over the recording hooks. A hook they leave alone still lands in
        // hook_calls, which is how the test of another player standing up sees "DisConnect".
        fill_menu_hooks(hooks);
        fill_participation_hooks(hooks);
        table = &open_table_screen(*loaded, services(std::move(hooks)));
        frames();
        settle();
        clear_sent();
        return *table;
    }
    // PrevIndex is written even when no seat was given up, then as -1. A test that needs the key
    // to be absent has to build its payload by hand.
    static Json change(int seat, std::string state, std::string name, std::int64_t money = 0, int prev = -1) {
        return Json{{"Index", seat},
                    {"ParticipationType", std::move(state)},
                    {"Name", std::move(name)},
                    {"Money", money},
                    {"PrevIndex", prev}};
    }
    // Seats the opponent through the player list, sitting out with 50000 chips. The reference
    // returned is to the view, not the seat: from local seat 0, seat 2 is view 1.
    OtherPlayerScript& seat_opponent(int seat, const std::string& name) {
        deliver("PlayerList", entry(seat, name, 50000, 2, "SitOut"));
        return view(table->custom().Client_Index(seat));
    }
    // The last view, number 5 here, is shown only to a watcher. A seated player has five
    // opponents, who fill views 0 to 4.
    OtherPlayerScript& spectator_view() { return view(table->seats.other_count() - 1); }
    RebuyPanel& rebuy() {
        RebuyPanel* panel = rebuy_panel(*table);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    bool participation_shown() { return table->participationButton->active_self(); }
};

TEST_F(Participation, AnotherPlayersChangesShowOnTheirSeat) {
    open_at(0);
    OtherPlayerScript& lee = seat_opponent(2, "Lee");
    EXPECT_TRUE(lee.sitOutLabel->active_self());
    // The stack has to change in two places: the label of the view and the Other_Info entry, which
    // is keyed by view and not by seat.
    deliver("Change_ParticipationType", change(2, "Participation", "Lee", 80000));
    EXPECT_FALSE(lee.sitOutLabel->active_self());
    EXPECT_EQ(lee.moneyLabel->text(), "80,000");
    EXPECT_EQ(data.Other_Info[table->custom().Client_Index(2)].second, 80000);

    deliver("Change_ParticipationType", change(2, "Booking", "Lee"));
    EXPECT_TRUE(lee.bookingLabel->active_self());
    deliver("Change_ParticipationType", change(2, "SitOut", "Lee"));
    EXPECT_TRUE(lee.sitOutLabel->active_self());

    hook_calls.clear();
    // Index 6 is where Lee goes, the watcher's index, so it no longer tells which seat to empty.
    // Only PrevIndex, 2, does.
    deliver("Change_ParticipationType", change(6, "Watching", "Lee", 80000, 2));
    ASSERT_EQ(hooks_called(), (std::vector<std::string>{"DisConnect"}));
    EXPECT_EQ(json_int(hook_calls[0].payload, "Index"), 2) << "removed where the seat was";
    EXPECT_TRUE(sent().empty());
}

// The server's stack counts: a rebuy wrote the slider's value before the server agreed.
// Another player standing up is removed at "PrevIndex" only: without one, or with a payload that is
// not an object, nobody is removed (and nothing throws).
TEST_F(Participation, AStandUpWithoutPrevIndexRemovesNobody) {
    open_at(0);
    seat_opponent(2, "Lee");
    hook_calls.clear();
    deliver("Change_ParticipationType",
            Json{{"Index", 6}, {"ParticipationType", "Watching"}, {"Name", "Lee"}, {"Money", 5}});
    // An array and a bare string have no keys to look up, so the handler must cope with payloads
    // that are not objects.
    deliver("Change_ParticipationType", Json::array({1, 2, 3}));
    deliver("Change_ParticipationType", Json("Watching"));
    EXPECT_TRUE(hook_calls.empty());
}

TEST_F(Participation, TheSeatedPlayerTakingPartTakesTheServersStack) {
    open_at(1);
    // The local stack starts out different from the packet's 250000, so the check fails if the
    // handler keeps the old value or updates only the label.
    data.User_InGameChips = 400000;
    // Before the table is all ready, taking part must answer "Ready", and the sit-out button stays
    // locked.
    table->IsAllready = false;
    deliver("Change_ParticipationType", change(1, "Participation", "Kim", 250000));
    EXPECT_EQ(data.User_InGameChips, 250000);
    EXPECT_EQ(local().moneyLabel->text(), "250,000");
    EXPECT_TRUE(table->actionPanel->active_self());
    EXPECT_FALSE(participation_shown());
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"Ready"}));
    EXPECT_FALSE(table->sitOutButton->interactable());

    table->IsAllready = true;
    deliver("Change_ParticipationType", change(1, "Participation", "Kim", 250000));
    // The button comes back on a delay of one second; the extra tenth carries the clock past it.
    run_for(1.1);
    EXPECT_TRUE(table->sitOutButton->interactable()) << "usable again after a second";
}

TEST_F(Participation, AWatcherTakesAFreeSeatOrIsToldThereIsNone) {
    open_at(6);
    EXPECT_FALSE(local().node().active_self());
    // Index 6 is no seat at a six-seat table, so it means that none was free: the player stays a
    // watcher and gets the message.
    deliver("Change_ParticipationType", change(6, "Participation", "Kim", 120000));
    EXPECT_EQ(data.ParticipationType, UserParticipation_Type::Watching);
    EXPECT_TRUE(table->messageBox_OK->active_self());
    EXPECT_EQ(table->textInMessageBox_OK->text(), "테이블에 자리가 없습니다.");

    // With a real seat the local seat appears and the spectator's extra view goes.
    deliver("Change_ParticipationType", change(3, "Participation", "Kim", 120000));
    EXPECT_EQ(data.Room_Index, 3);
    EXPECT_EQ(data.User_InGameChips, 120000);
    EXPECT_TRUE(local().node().active_self());
    EXPECT_FALSE(spectator_view().node().active_self());
    EXPECT_TRUE(table->emoticonButtonAction->openEmoticonPanelButton->interactable());
    settle();
    // The views are counted from the local seat, so sitting down moves the opponents: seat 4 was
    // view 4 for the watcher and is view 0 from seat 3. The list is therefore asked for again.
    EXPECT_EQ(count_sent("PlayerList"), 1);
}

TEST_F(Participation, SittingOutBookingAndStandingUp) {
    open_at(0);
    // Set so that the check below proves sitting out clears it.
    local().Play = true;
    deliver("Change_ParticipationType", change(0, "SitOut", "Kim"));
    EXPECT_TRUE(local().sitOutLabel->active_self());
    EXPECT_FALSE(table->actionPanel->active_self());
    EXPECT_FALSE(local().Play);
    EXPECT_FALSE(table->watchingModeButton->interactable());
    run_for(1.1);
    EXPECT_TRUE(participation_shown());
    EXPECT_TRUE(table->watchingModeButton->interactable());

    // No menu button is pressed here, so the test sets the local choice itself before the server's
    // answer arrives.
    data.ParticipationType = UserParticipation_Type::Watching;
    deliver("Change_ParticipationType", change(6, "Watching", "Kim"));
    EXPECT_EQ(data.Room_Index, 6);
    EXPECT_FALSE(local().node().active_self());
    EXPECT_TRUE(spectator_view().node().active_self());
    EXPECT_FALSE(table->emoticonButtonAction->openEmoticonPanelButton->interactable());
    settle();
    EXPECT_EQ(count_sent("PlayerList"), 1);

    // Back again through a booking: the seat shows it and the rebuy opens.
    data.User_Total_Money = 1000000;
    // The million set above covers the buy-in. With less than the buy-in the panel would refuse to
    // open.
    data.ParticipationType = UserParticipation_Type::Booking;
    deliver("Change_ParticipationType", change(4, "Booking", "Kim"));
    EXPECT_EQ(data.Room_Index, 4);
    EXPECT_TRUE(local().node().active_self());
    EXPECT_TRUE(local().bookingLabel->active_self());
    EXPECT_TRUE(rebuy().is_open());
}

// The player's money and the slider maximum expected from it.
struct RebuyBounds {
    std::int64_t money;
    std::int64_t top;
};

TEST_F(Participation, TheRebuySliderRunsFromTheBuyInToFourTimesItOrTheMoney) {
    open_at(0);
    data.Room_BuyIn = 100000;
    // The top is the smaller of four buy-ins and the money: 1000000 gives 400000, 250000 gives
    // 250000. With exactly 100000 both ends meet at the buy-in, and the panel still opens.
    for (const RebuyBounds& c : {RebuyBounds{1000000, 400000}, {250000, 250000}, {100000, 100000}}) {
        SCOPED_TRACE(c.money);
        data.User_Total_Money = c.money;
        // The same panel is opened for each case without a reload, so every opening must work out
        // its range afresh and put the value back to the buy-in.
        rebuy().Open();
        ASSERT_TRUE(rebuy().is_open());
        EXPECT_EQ(rebuy().rebuySlider->min_value(), 100000);
        EXPECT_EQ(rebuy().rebuySlider->max_value(), c.top);
        EXPECT_EQ(rebuy().rebuySlider->value(), 100000);
        EXPECT_TRUE(rebuy().rebuySlider->whole_numbers());
        EXPECT_EQ(rebuy().maxValueText->text(), core::N0(c.top));
    }
}

// Below the buy-in there is no range to offer: the refused rebuy's answer, not an empty slider.
TEST_F(Participation, MoneyBelowTheBuyInTakesTheNotEnoughPath) {
    open_at(0);
    data.Room_BuyIn = 100000;
    // One chip short of the buy-in, next to the case above where exactly 100000 is enough.
    data.User_Total_Money = 99999;
    data.ParticipationType = UserParticipation_Type::Booking;
    rebuy().Open();
    EXPECT_FALSE(rebuy().is_open());
    EXPECT_EQ(table->textInMessageBox_OK->text(), not_enough_money_message);
    EXPECT_EQ(data.ParticipationType, UserParticipation_Type::Watching);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"Change_ParticipationType"}));
}

TEST_F(Participation, TheRebuyCountsDownAndFallsBackToWatching) {
    open_at(0);
    data.User_Total_Money = 1000000;
    data.ParticipationType = UserParticipation_Type::Booking;
    rebuy().Open();
    EXPECT_EQ(rebuy().bookingTime, 15);
    run_for(10);
    EXPECT_TRUE(rebuy().is_open());
    EXPECT_NEAR(rebuy().remainingTime, 5, 0.1);
    // About 5 seconds of the 15 remain, yet the label reads 6, not the rounded 5. The ring uses
    // the exact fraction, about a third.
    EXPECT_EQ(rebuy().timerText->text(), "6");
    EXPECT_NEAR(rebuy().timerImage->fill_amount(), 5.0 / 15, 0.01);
    // Brings the total to 15.1 seconds, just past the limit.
    run_for(5.1);
    EXPECT_FALSE(rebuy().is_open());
    EXPECT_EQ(data.ParticipationType, UserParticipation_Type::Watching);
    settle();
    // Running out of time sends "BigBlindRequest" before the change to watching; the refusal for
    // too little money sends the change alone.
    EXPECT_EQ(sent(), (std::vector<std::string>{"BigBlindRequest", "Change_ParticipationType"}));
}

TEST_F(Participation, ConfirmingTheRebuyTakesPartWithTheSlidersStack) {
    open_at(0);
    data.User_Total_Money = 1000000;
    data.ParticipationType = UserParticipation_Type::Booking;
    // Starts as true so that the check after Confirm proves it was reset.
    table->All_InLose = true;
    rebuy().Open();
    rebuy().to_maximum();
    EXPECT_EQ(rebuy().rebuyValue->text(), "400,000");
    rebuy().Confirm();
    EXPECT_FALSE(rebuy().is_open());
    // Confirm writes the slider's value into both fields at once, before any answer. A later
    // "Participation" packet may still replace the stack with the server's amount.
    EXPECT_EQ(data.User_InGameChips, 400000);
    EXPECT_EQ(data.User_BuyInValue, 400000);
    EXPECT_FALSE(table->All_InLose);
    EXPECT_EQ(data.ParticipationType, UserParticipation_Type::Participation);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"RebuyComplete", "Change_ParticipationType"}));
}

TEST_F(Participation, TheRebuyAnswerBooksOrSendsBackToWatching) {
    open_at(0);
    deliver("RebuyCheck", Json{{"Money", 500000}, {"Enable", true}});
    EXPECT_EQ(data.User_Total_Money, 500000);
    EXPECT_EQ(data.ParticipationType, UserParticipation_Type::Booking);
    // Enable false leads to the same message and the same fall back to watching as opening the
    // rebuy with too little money.
    deliver("RebuyCheck", Json{{"Money", 10}, {"Enable", false}});
    EXPECT_EQ(data.ParticipationType, UserParticipation_Type::Watching);
    EXPECT_EQ(table->textInMessageBox_OK->text(), not_enough_money_message);
    settle();
    EXPECT_EQ(count_sent("Change_ParticipationType"), 2);
}

TEST_F(Participation, TheBigBlindChoiceClosesOnceTheSeatIsDealtIn) {
    struct Case {
        const char* event;
        Json payload;
        bool closes;
        int readies;
    };
    // Only an explicit false closes the choice; a missing Request leaves it open just as true
    // does. "ReadyAgain" answers "Ready" in all three of its cases, "BigBlindRequest" in neither.
    const Case cases[] = {
        {"BigBlindRequest", Json{{"Request", true}}, false, 0},
        {"BigBlindRequest", Json{{"Request", false}}, true, 0},
        {"ReadyAgain", Json::object(), false, 1},
        {"ReadyAgain", Json{{"Request", true}}, false, 1},
        {"ReadyAgain", Json{{"Request", false}}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.payload.dump());
        // Reopened for each case, so table points at a new screen and the count of "Ready" starts
        // from zero.
        open_at(0);
        // The panels start in the state of an open choice, so a case that closes it has to flip
        // all three values.
        table->bigBlindRequestPanel->set_active(true);
        table->actionPanel->set_active(false);
        data.User_BigBlindRequest = true;
        deliver(c.event, c.payload);
        EXPECT_EQ(table->bigBlindRequestPanel->active_self(), !c.closes);
        EXPECT_EQ(table->actionPanel->active_self(), c.closes);
        EXPECT_EQ(data.User_BigBlindRequest, !c.closes);
        settle();
        EXPECT_EQ(count_sent("Ready"), c.readies);
    }
}

} // namespace
} // namespace holdem::table::testing
