// Opening and closing a table screen: the room wait, the first packets, the participation the
// menu starts with, the room labels, and the handlers that go with the screen.
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

TEST_F(TableFixture, OpeningAsksForThePlayersOfAKnownRoomOnce) {
    data.Room_IsAnte = true;
    HoldemMainScript& t = open(6, 2);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"PlayerList"}));
    EXPECT_EQ(server.emitted[0].payload, (Json{{"RoomID", "Free6.1"}, {"Index", "2"}}));
    EXPECT_EQ(data.Room_CurMember, 1);
    EXPECT_EQ(t.round_Type, core::Round_Type::Start);
    EXPECT_EQ(t.MAX, -1);
    EXPECT_EQ(data.Room_State, "");
    EXPECT_EQ(data.IsTournamenting, 3);
    EXPECT_EQ(t.lossLimit, 100000);
    EXPECT_EQ(data.ParticipationType, core::UserParticipation_Type::Participation);
    EXPECT_FALSE(shown("participationButton"));
    EXPECT_FALSE(shown("checkFoldToggle_"));
    EXPECT_FALSE(shown("checkCallToggle_"));
    EXPECT_TRUE(t.curPanel.get() == &node("bettingPanel"));
    EXPECT_EQ(text("isANTI"), "ANTI : True");
    EXPECT_EQ(text("minBuyIn"), "MIN BuyIn : 100000");
    EXPECT_EQ(text("maxBuyIn"), "MAX BuyIn : 400000");
    // Seated: the local seat shows, the view at its place does not.
    EXPECT_TRUE(shown("player"));
    EXPECT_FALSE(shown("otherPlayer_5"));
    EXPECT_EQ(
        node("dealerImage").get<core::Image>()->sprite().rfind("spritebundle/GamePlaying/InGameDealer", 0),
        0u);
}

TEST_F(TableFixture, TheRoomLabelsFollowTheRoom) {
    open();
    frames();
    data.Room_BuyIn = 250000;
    data.Room_IsAnte = false;
    frames();
    EXPECT_EQ(text("isANTI"), "ANTI : False");
    EXPECT_EQ(text("minBuyIn"), "MIN BuyIn : 250000");
    EXPECT_EQ(text("maxBuyIn"), "MAX BuyIn : 1000000");
}

TEST_F(TableFixture, ARoomThatComesLateIsAskedForWhenItComes) {
    open(6, 1, "");
    run_for(10);
    EXPECT_EQ(count_sent("PlayerList"), 0);
    data.Room_ID = "Free6.2";
    settle();
    EXPECT_EQ(count_sent("PlayerList"), 1);
    EXPECT_TRUE(switcher.loads.empty());
}

TEST_F(TableFixture, NoRoomWithinThirtySecondsGoesBackToTheLobby) {
    open(6, 0, "");
    run_for(29.5);
    EXPECT_TRUE(switcher.loads.empty());
    run_for(1);
    EXPECT_EQ(switcher.loads, (std::vector<core::Scene_Index>{core::Scene_Index::V_Lobby}));
    EXPECT_EQ(count_sent("PlayerList"), 0);
}

// The opponents' rings run at the room's speed from the start (the scene says 20 s).
TEST_F(TableFixture, TheTurnTimeComesFromTheRoomsSpeedAtOpening) {
    struct Case {
        bool fast;
        double seconds;
    };
    for (const Case c : {Case{true, 8.0}, Case{false, 13.0}}) {
        data.Room_FastSpeed = c.fast;
        EXPECT_EQ(open().bettingTime, c.seconds) << c.fast;
    }
}

TEST_F(TableFixture, AWatcherStartsWatchingBeforeThePlayerListLeaves) {
    HoldemMainScript& t = open(6, 6);
    EXPECT_EQ(data.ParticipationType, core::UserParticipation_Type::Watching);
    EXPECT_TRUE(shown("participationButton"));
    EXPECT_TRUE(node("watchingModeButton").get<core::Button>()->interactable());
    EXPECT_TRUE(node("sitOutButton").get<core::Button>()->interactable());
    EXPECT_FALSE(shown("actionPanel"));
    EXPECT_FALSE(shown("player"));
    EXPECT_TRUE(shown("otherPlayer_5"));
    // Watching, every seat is the view of its own number.
    EXPECT_EQ(t.custom().Client_Index(0), 0);
    EXPECT_EQ(t.custom().Client_Index(5), 5);
    settle();
    EXPECT_EQ(server.emitted.at(0).payload, (Json{{"RoomID", "Free6.1"}, {"Index", "6"}}));
}

TEST_F(TableFixture, ClosingRemovesEveryScreenHandlerAndKeepsTheSessionOnes) {
    open();
    EXPECT_EQ(screen_events.names().size(), 11u);
    scenes.load_scene("H_Lobby");
    frames();
    EXPECT_TRUE(screen_events.names().empty());
    EXPECT_EQ(open_screens.find<HoldemMainScript>(), nullptr);
    // The screen group is gone from the connection; the session group stays and does nothing.
    clear_sent();
    for (const char* name : {"All Ready", "PlayerList", "RoomTableClear", "SetAnte", "ReReady"})
        deliver(name, Json::object());
    deliver("RoomSetting", Json{{"RoomState", "Flop"}});
    deliver("Set Blind", Json::object());
    settle();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(hook_calls.empty());
    EXPECT_EQ(data.Room_State, "");
}

// The same table scene loaded again (a new room) opens its screen before the old one's scene goes:
// the old screen's closing must not take the new one's handlers with it.
TEST_F(TableFixture, ATableReloadedForANewRoomKeepsItsHandlers) {
    open();
    core::Scene* old_scene = scenes.active_scene();
    const std::string name = old_scene->name();
    auto load = scenes.load_scene_in_background(name, core::SceneLoadMode::Additive);
    frames(3);
    core::Scene* new_scene = nullptr;
    for (core::Scene* scene : scenes.loaded_scenes())
        if (scene != old_scene)
            new_scene = scene;
    ASSERT_NE(new_scene, nullptr);
    new_scene->find("Canvas/PlayerMatchSFXList")->add<PlayerMatchSFXList>();
    HoldemMainScript& fresh = open_table_screen(*new_scene, services(recording_hooks()));
    scenes.unload_scene(*old_scene);
    frames(3);
    EXPECT_EQ(screen_events.names().size(), 11u);
    EXPECT_EQ(open_screens.find<HoldemMainScript>(), &fresh);
    deliver("All Ready");
    EXPECT_TRUE(fresh.IsAllready);
}

} // namespace
} // namespace holdem::table::testing

namespace holdem::table::testing {
namespace {

TEST_F(TableFixture, TheFourTableScenesCarryEveryNodeTheControllerBinds) {
    for (const char* name :
         {"H_Player_Match_6", "H_Player_Match_9", "V_Player_Match_6", "V_Player_Match_9"}) {
        SCOPED_TRACE(name);
        const int seats = std::string_view(name).ends_with("9") ? 9 : 6;
        data.Room_MaxMember = seats;
        data.Room_Index = 0;
        log_lines.clear();
        core::Scene* scene = scenes.load_scene(name);
        ASSERT_NE(scene, nullptr);
        HoldemMainScript& t = open_table_screen(*scene, services(recording_hooks()));
        std::vector<std::string> missing;
        for (const auto& line : log_lines)
            if (line.find("no node") != std::string::npos)
                missing.push_back(line);
        EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
        EXPECT_EQ(t.seats.other_count(), seats);
        EXPECT_TRUE(t.seats.missing().empty()) << ::testing::PrintToString(t.seats.missing());
        EXPECT_EQ(t.dealerChipPoints.size(), static_cast<std::size_t>(seats + 2));
        EXPECT_FALSE(t.context.turnSprites[1].empty());
        EXPECT_FALSE(t.context.backCardSprite.empty());
        EXPECT_FALSE(t.actionSprite[5].empty());
    }
}

} // namespace
} // namespace holdem::table::testing

namespace holdem::table::testing {
namespace {

// The server may seat another amount than the buy-in asked for: the seat keeps the seated stack.
TEST_F(TableFixture, TheLocalSeatStartsWithTheStackTheServerSeated) {
    data.User_BuyInValue = 400000;
    data.User_InGameChips = 250000;
    open(6, 1);
    EXPECT_EQ(data.User_InGameChips, 250000);
    EXPECT_EQ(local().moneyLabel->text(), "250,000");
    EXPECT_EQ(local().nameLabel->text(), "Kim");
    EXPECT_FALSE(local().Play);
}

} // namespace
} // namespace holdem::table::testing

namespace holdem::table::testing {
namespace {

TEST_F(TableFixture, TheMessageBoxShowsItsTextAndClosesOnItsButton) {
    HoldemMainScript& t = open();
    EXPECT_FALSE(shown("messageBox_OK"));
    t.UsingMessageBox_OK("테이블에 자리가 없습니다.");
    EXPECT_TRUE(shown("messageBox_OK"));
    EXPECT_EQ(text("textInMessageBox_OK"), "테이블에 자리가 없습니다.");
    EXPECT_TRUE(node("messageBox_OK_Button").get<core::Button>()->click());
    EXPECT_FALSE(shown("messageBox_OK"));
    // An empty message shows the box with the text it had.
    t.UsingMessageBox_OK("");
    EXPECT_EQ(text("textInMessageBox_OK"), "테이블에 자리가 없습니다.");
}

TEST_F(TableFixture, ThePreActionTogglesExcludeEachOther) {
    HoldemMainScript& t = open();
    t.set_FoldToggle(true);
    t.set_CallToggle(true);
    EXPECT_TRUE(t.CallToggle());
    EXPECT_FALSE(t.FoldToggle());
    t.set_FoldToggle(true);
    EXPECT_FALSE(t.CallToggle());
}

} // namespace
} // namespace holdem::table::testing
