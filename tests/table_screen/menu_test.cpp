// The in-table menu on the shipped table scenes: participation buttons and their rules, leaving
// and moving with the reservation marker, the hand-rank chart, the options panel and the big-blind
// choice.
#include "client/core/scene/components/slider.h"
#include "client/core/scene/components/toggle.h"
#include "client/table/menu/exit_holdem.h"
#include "client/table/menu/holdem_sub_script.h"
#include "client/table/menu/in_game_option_screen.h"
#include "client/table/menu/menu_hooks.h"
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

using core::UserParticipation_Type;

// Runs the menu's own hooks on top of recording ones, so GoLobby and Move_Room are recorded as
// calls and do not leave the table. Tests press the menu through its methods or scene buttons,
// then read the packets, data and panels.
struct Menu : TableFixture {
    // The recording hooks must come first, as fill_menu_hooks() replaces the ones the menu
    // provides. Neither data nor hook_calls is cleared, so a test that opens the table several
    // times carries both over.
    HoldemMainScript& open_menu(int seat = 0, std::string scene = "H_Player_Match_6") {
        data.Room_MaxMember = 6;
        data.Room_Index = seat;
        data.Room_ID = "Free6.1";
        core::Scene* loaded = scenes.load_scene(scene);
        EXPECT_NE(loaded, nullptr);
        TableHooks hooks = recording_hooks();
        fill_menu_hooks(hooks);
        table = &open_table_screen(*loaded, services(std::move(hooks)));
        frames();
        clear_sent();
        return *table;
    }
    // Looked up anew on each call, so after another open_menu() it gives the new table's menu and
    // not the previous one.
    HoldemSubScript& menu() {
        HoldemSubScript* found = table_menu(*table);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // Seated, dealt into a hand on the flop with two others in the room.
    void in_hand(bool folded = false, core::Round_Type round = core::Round_Type::Flop) {
        // Writes the hand's state directly, with no server events. Call it after open_menu(), as
        // Play, fold and round_Type belong to the opened table. Three members in the room keep the
        // alone-in-the-room rule from allowing a leave at once.
        data.Room_CurMember = 3;
        data.ParticipationType = UserParticipation_Type::Participation;
        local().Play = true;
        local().fold = folded;
        table->round_Type = round;
    }
    double marker_height() { return menu().ExitReservationImage->position().y; }
    // Counts since the fixture was made, across every table the test has opened, so expected
    // values add up within a test.
    int calls(std::string_view hook) const {
        int n = 0;
        for (const auto& call : hook_calls)
            n += call.hook == hook;
        return n;
    }
};

// One row of the sit-out and watch rules: the player's state before the press, and whether the
// press is to change anything.
struct LeaveCase {
    const char* name;
    bool dealt_in;
    bool folded;
    core::Round_Type round;
    UserParticipation_Type before;
    bool changes;
};

TEST_F(Menu, SitOutAndWatchWaitForTheLiveHandToEnd) {
    using R = core::Round_Type;
    using P = UserParticipation_Type;
    // A press is held back just for a player who is dealt in, has not folded and whose round is
    // not yet End. The last row is refused for another reason: the player already has the state
    // asked for.
    const LeaveCase cases[] = {
        {"not dealt in", false, false, R::Flop, P::Participation, true},
        {"dealt in, live", true, false, R::Flop, P::Participation, false},
        {"dealt in, folded", true, true, R::River, P::Participation, true},
        {"dealt in, hand over", true, false, R::End, P::Participation, true},
        {"already there", false, false, R::Start, P::SitOut, false},
    };
    for (const bool watch : {false, true}) {
        for (const LeaveCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (watch ? " (watch)" : " (sit out)"));
            open_menu();
            in_hand(c.folded, c.round);
            local().Play = c.dealt_in;
            const P target = watch ? P::Watching : P::SitOut;
            // SitOut in a row stands for the state being asked for. In the watch pass the "already
            // there" row therefore starts as Watching, or the press would be a real change.
            data.ParticipationType = c.before == P::SitOut ? target : c.before;
            // A pending big-blind request with its panel open shows that leaving the game
            // withdraws it: "BigBlindRequest" must go out before the change of participation, and
            // the panel must close.
            data.User_BigBlindRequest = true;
            table->bigBlindRequestPanel->set_active(true);
            // The buttons' usability is the controller's; the rules are the menu's own.
            watch ? menu().WatchingButtonClick() : menu().SitOutButtonClick();
            settle();
            if (!c.changes) {
                EXPECT_TRUE(sent().empty());
                continue;
            }
            EXPECT_EQ(sent(), (std::vector<std::string>{"BigBlindRequest", "Change_ParticipationType"}));
            EXPECT_EQ(data.ParticipationType, target);
            EXPECT_FALSE(data.User_BigBlindRequest);
            EXPECT_FALSE(table->bigBlindRequestPanel->active_self());
            EXPECT_TRUE(table->actionPanel->active_self());
        }
    }
}

TEST_F(Menu, TakingPartBelowTheBigBlindAsksForTheRebuy) {
    struct Case {
        const char* name;
        UserParticipation_Type before;
        std::int64_t chips;
        std::vector<std::string> sent;
    };
    // The limit is inclusive: 2,000 chips at a blind of 2,000 are enough, 1,999 are not. The last
    // two rows have no chips at all and still send nothing, so the player's state is looked at
    // before the stack.
    const Case cases[] = {
        {"enough chips", UserParticipation_Type::SitOut, 2000, {"Change_ParticipationType"}},
        {"below the big blind", UserParticipation_Type::Watching, 1999, {"RebuyCheck"}},
        {"already taking part", UserParticipation_Type::Participation, 0, {}},
        {"booked", UserParticipation_Type::Booking, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_menu();
        data.Room_Blind = 2000;
        data.ParticipationType = c.before;
        data.User_InGameChips = c.chips;
        menu().ParticipationButtonClick();
        settle();
        EXPECT_EQ(sent(), c.sent);
        if (c.sent == std::vector<std::string>{"Change_ParticipationType"}) {
            EXPECT_EQ(data.ParticipationType, UserParticipation_Type::Participation);
        }
        // Below the blind the rebuy check takes the place of the participation packet, and
        // All_InLose is set with it.
        if (c.sent == std::vector<std::string>{"RebuyCheck"}) {
            EXPECT_TRUE(table->All_InLose);
        }
    }
}

TEST_F(Menu, TheReservationMarkerSlidesAtItsSpeedAndIgnoresPressesUntilItStops) {
    open_menu();
    in_hand();
    menu().ExitButtonClick();
    EXPECT_EQ(calls("GoLobby"), 0) << "dealt in with others at the table: reserved, not left";
    EXPECT_TRUE(table->ExitReservation);
    EXPECT_EQ(menu().ExitReservationText->text(), "Exit reservation");
    run_for(0.45);
    // The marker moves down 100 units a second, so 0.45 seconds bring it to -45. The tolerance is
    // the distance covered in two frames.
    EXPECT_NEAR(marker_height(), -45, 100 * 2 * frame);
    // Were this press counted, it would cancel the reservation made a moment ago. ChangeRoom()
    // must likewise stop before it sets Room_Change, or the reserved leave would turn into a move.
    menu().ExitButtonClick();
    menu().ChangeRoom();
    EXPECT_FALSE(data.Room_Change) << "a move pressed while the marker slides is skipped whole";
    run_for(0.6);
    // After 1.05 seconds the marker rests exactly at reserved_height, with no overshoot from the
    // last frame.
    EXPECT_EQ(marker_height(), HoldemSubScript::reserved_height);
    EXPECT_TRUE(table->ExitReservation) << "the press while sliding counted for nothing";
    // The menu's IsExitReservation is false again once the marker has stopped, while the table's
    // ExitReservation still holds the booking. The two flags are not interchangeable.
    EXPECT_FALSE(menu().IsExitReservation);

    menu().ExitButtonClick();
    run_for(1);
    EXPECT_FALSE(table->ExitReservation) << "pressed again: cancelled";
    EXPECT_EQ(marker_height(), 0);
}

TEST_F(Menu, AReservedMoveAndAReservedLeaveReplaceEachOther) {
    open_menu();
    in_hand();
    // A reserved move uses the same ExitReservation flag and marker as a leave. Room_Change and
    // the label tell the two apart.
    menu().OnMovingRoomButtonClick();
    EXPECT_EQ(menu().ExitReservationText->text(), "방이동 예약");
    run_for(1);
    EXPECT_TRUE(table->ExitReservation);
    EXPECT_TRUE(data.Room_Change);
    EXPECT_EQ(calls("Move_Room"), 0);

    // A press of the other kind switches the reservation and does not cancel it, so the marker
    // ends at its reserved height again and Room_Change is cleared.
    menu().ExitButtonClick();
    run_for(1);
    EXPECT_TRUE(table->ExitReservation) << "still reserved, now as a leave";
    EXPECT_FALSE(data.Room_Change);
    EXPECT_EQ(menu().ExitReservationText->text(), "Exit reservation");
    EXPECT_EQ(marker_height(), HoldemSubScript::reserved_height);

    // The controller's reset before a reserved move.
    call_hook(table->services().hooks.ResetPanel, "ResetPanel", *table);
    // The reset takes effect within the call: no frames run before the marker is found back at 0,
    // unlike the slide after a press.
    EXPECT_FALSE(table->ExitReservation);
    EXPECT_EQ(marker_height(), 0);
}

TEST_F(Menu, LeavingOrMovingWhenTheHandAllowsItGoesAtOnce) {
    open_menu();
    in_hand();
    // The hand is live and the player has not folded, so being the one member left in the room is
    // what lets the leave through.
    data.Room_CurMember = 1;
    menu().ExitButtonClick();
    EXPECT_EQ(calls("GoLobby"), 1) << "alone in the room";

    open_menu();
    in_hand(true);
    menu().ExitButtonClick();
    EXPECT_EQ(calls("GoLobby"), 2) << "folded";

    open_menu();
    in_hand();
    // Not being dealt in frees a move just as it frees a leave. Room_Change is set here as well,
    // though nothing is reserved.
    local().Play = false;
    menu().ChangeRoom();
    EXPECT_TRUE(data.Room_Change);
    EXPECT_EQ(calls("Move_Room"), 1);

    open_menu();
    // The menu picks this flag up in its frame update and clears it, so two frames still make a
    // single leave.
    data.ReadyToDie = true;
    frames(2);
    EXPECT_FALSE(data.ReadyToDie);
    EXPECT_EQ(calls("GoLobby"), 3) << "the per-frame leave";

    open_menu();
    // The count stays at 3. This player is not set up in a live hand, so the scene change is what
    // stops the press.
    data.ChangeScreen = true;
    menu().ExitButtonClick();
    EXPECT_EQ(calls("GoLobby"), 3) << "nothing while a scene change is under way";
}

TEST_F(Menu, TheHandRankChartIgnoresPressesWhileItOpens) {
    open_menu();
    menu().HandRankButton();
    EXPECT_TRUE(menu().HandRank->active_self());
    // The opening lasts between 1.0 and 1.2 seconds. The press at 1.0 is dropped and not kept for
    // later, so the next one closes the chart.
    run_for(1.0);
    menu().HandRankButton();
    EXPECT_TRUE(menu().HandRank->active_self()) << "still opening";
    run_for(0.2);
    menu().HandRankButton();
    EXPECT_FALSE(menu().HandRank->active_self());
}

TEST_F(Menu, TheOptionsApplyAtOnceAndAreSavedWheneverThePanelHides) {
    open_menu();
    auto& settings = data.m_ClientSaveData();
    // The values are changed before the panel opens, which shows that it reads the current
    // settings each time it is shown. 0.25 and 0.5 are exact in binary, so the float settings
    // compare cleanly with the slider's doubles.
    settings.isVibration = true;
    settings.BGM_Volume = 0.25f;
    menu().OptionButtonClick();
    frames();
    auto* options = menu().inGameOptionPanel->get<InGameOptionScreen>();
    ASSERT_NE(options, nullptr);
    EXPECT_DOUBLE_EQ(options->bgmSlider->value(), 0.25);
    EXPECT_FALSE(options->fullScreenRow->active_self());
    EXPECT_EQ(options->vibrationSwitch.m_EventButton->node().get<core::Image>()->sprite(),
              InGameOptionScreen::vibration_on_sprite);
    options->vibrationSwitch.m_EventButton->click();
    options->sfxSlider->set_value(0.5);
    EXPECT_FALSE(settings.isVibration);
    EXPECT_FLOAT_EQ(settings.SFX_Volume, 0.5f);
    // Removing the stored entry makes its return proof of a new save, since moving the controls
    // may already have written one. The same is done before the second way of hiding.
    preferences.remove("ClientSaveData");

    node("optionBackButton").get<core::Button>()->click();
    frames();
    ASSERT_TRUE(preferences.get("ClientSaveData").has_value()) << "saved on the back button";
    EXPECT_NE(preferences.get("ClientSaveData")->find("\"SFX_Volume\":0.5"), std::string::npos);

    menu().OptionButtonClick();
    frames();
    preferences.remove("ClientSaveData");
    // Hides the panel without its back button, so the save must hang on the hiding itself and not
    // on the button's handler.
    menu().inGameOptionPanel->set_active(false);
    frames();
    EXPECT_TRUE(preferences.get("ClientSaveData").has_value()) << "saved however it is hidden";
}

TEST_F(Menu, TheBigBlindChoiceMarksTheChosenButtonAndSendsIt) {
    open_menu();
    ASSERT_TRUE(menu().bigBlindRequestButtons[1]);
    table->bigBlindRequestPanel->set_active(true);
    // Index 0 is the button for waiting on the big blind, index 1 the other. The second pass
    // starts from what the first left behind: button 0 can be pressed and button 1 cannot.
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big);
        clear_sent();
        menu().bigBlindRequestButtons[big ? 0 : 1]->click();
        settle();
        EXPECT_EQ(data.User_BigBlindRequest, big);
        EXPECT_EQ(menu().bigBlindRequestButtons[0]->interactable(), !big);
        EXPECT_EQ(menu().bigBlindRequestButtons[1]->interactable(), big);
        EXPECT_EQ(menu().bigBlindRequestImg[0]->node().active_self(), big);
        EXPECT_EQ(menu().bigBlindRequestImg[1]->node().active_self(), !big);
        // The toggle runs opposite to the mark images: entry 0 is on when the big blind was not
        // chosen.
        EXPECT_EQ(menu().bigBilndToogle[0]->is_on(), !big);
        ASSERT_EQ(sent(), (std::vector<std::string>{"BigBlindRequest"}));
        EXPECT_EQ(json_text(server.emitted.back().payload, "Request"), big ? "T" : "F");
    }
}

TEST_F(Menu, QuittingAsksFirstAndQuitsOnlyOnConfirm) {
    open_menu();
    auto* quit = node("ExitHoldem").get<ExitHoldem>();
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->exitHoldemPanel->active_self()) << "hidden at start";
    ASSERT_TRUE(node("exitHoldemButton").get<core::Button>()->click());
    EXPECT_TRUE(quit->exitHoldemPanel->active_self());
    EXPECT_EQ(quit->exitHoldemText->text(), "Are you sure you want to exit?");
    node("exitHoldemCancel").get<core::Button>()->click();
    EXPECT_FALSE(quit->exitHoldemPanel->active_self());
    // Cancelling closes the panel and must not reach the device. Opening it again through Show()
    // then leads to exactly one quit on confirm.
    EXPECT_EQ(device.quits, 0);
    quit->Show();
    node("exitHoldemConfirm").get<core::Button>()->click();
    EXPECT_EQ(device.quits, 1);
}

} // namespace
} // namespace holdem::table::testing
