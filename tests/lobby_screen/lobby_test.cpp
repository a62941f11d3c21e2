// The lobby screen: its opening, the hold'em panel behind the limit check, and the room list.
#include "client/core/scene/components/image.h"
#include "client/core/scene/escape_rich_text.h"
#include "client/lobby/holdem_room_slot.h"
#include "tests/lobby_screen/lobby_fixture.h"

namespace holdem::lobby::testing {
namespace {

// The state is set before open() because the opening consumes it: the name is escaped, the
// leftover PIN emptied and the watchdog started, all before the first frame. The money check is a
// queued packet and is therefore counted after settle().
TEST_F(LobbyFixture, OpensWithThePlayerTheWatchdogAndAMoneyCheck) {
    data.User_Name = "<b>Kim</b>";
    data.User_Character = 8;
    data.Room_Password = "1234";
    EXPECT_FALSE(watchdog.polling());
    open();
    EXPECT_TRUE(watchdog.polling());
    // The opening's first word to the busy indicator is to end it, so one left on by an earlier
    // screen does not stay.
    EXPECT_EQ(busy.front(), false);
    // A nickname is player input. Escaped, its tags are displayed as text instead of styling the
    // label.
    EXPECT_EQ(text("User_Name"), core::escape_rich_text("<b>Kim</b>"));
    EXPECT_EQ(text("User_Money"), "1,000,000");
    const std::string character(core::enum_name(static_cast<core::Character_Name>(8)));
    EXPECT_EQ(node("CharacterList_2D").get<core::Image>()->sprite(),
              "spritebundle/Character_2D/" + character + ".png");
    // A creation PIN left from before must not turn the next listed-room join into a new room.
    EXPECT_EQ(data.Room_Password, std::optional<std::string>(""));
    EXPECT_EQ(data.IsTournamenting, 2);
    EXPECT_EQ(text("listModeButtonText"), "바이인 목록");
    EXPECT_EQ(text("sortByButInButtonText"), "바이인▲");
    settle();
    EXPECT_EQ(count_sent("Money Check"), 1);
    EXPECT_EQ(open_screens.find<Lobby>(), lobby);
}

// None of these numbers has a name, and the sprite must then be empty, not a path built around an
// empty name such as "spritebundle/Character_2D/.png".
TEST_F(LobbyFixture, ACharacterNumberThatNamesNoCharacterShowsNoPicture) {
    for (int character : {-1, 12, 99}) {
        data.User_Character = character;
        open();
        EXPECT_EQ(node("CharacterList_2D").get<core::Image>()->sprite(), "") << character;
    }
}

// What the previous screen left in the session data decides how the lobby opens. Each case sets
// the four deciding fields anew, since all cases share one fixture and an earlier opening has
// already changed some of them.
TEST_F(LobbyFixture, OpeningBranches) {
    struct Case {
        const char* what;
        int prev_position;
        core::Message_BoxType box;
        bool gorb;
        int attendance;
        const char* queued; // besides "Money Check"
        bool attendance_shown;
    };
    const Case cases[] = {
        {"a table's room move goes on", 0, core::Message_BoxType::ChangeRoom, false, 0, "ChangeRoom", false},
        {"a tournament ended at the table", 0, core::Message_BoxType::None, true, 0, "Tournament_Result",
         false},
        {"first visit of the day", 0, core::Message_BoxType::None, false, 1, nullptr, true},
        {"nothing pending", 0, core::Message_BoxType::None, false, 0, nullptr, false},
    };
    // The room and tournament that the pending move and result refer to. They stay the same
    // through all cases, so the deciding fields alone make the difference.
    data.Room_ID = "Free6.1";
    data.Room_Rank = "Free";
    data.Room_Type = "6";
    data.Tournament_RoomKey = "T1";
    for (const auto& c : cases) {
        // Without this, a packet from an earlier case would be counted again.
        server.emitted.clear();
        data.PrevPosition = c.prev_position;
        data.MessageBox = c.box;
        data.GorB = c.gorb;
        data.Attendance = c.attendance;
        // The opening moves this to 1 when it shows the attendance, so it has to start from 0 for
        // the check below to mean anything.
        data.testNews = 0;
        open();
        settle();
        // A case without a packet name makes no claim about what was sent.
        if (c.queued) {
            EXPECT_EQ(count_sent(c.queued), 1) << c.what;
        }
        EXPECT_EQ(shown("Attendance"), c.attendance_shown) << c.what;
        EXPECT_EQ(data.testNews, c.attendance_shown ? 1 : 0) << c.what;
        // The opening uses the flag up. Left set, the next opening would take the tournament
        // branch again.
        EXPECT_FALSE(data.GorB) << c.what;
        EXPECT_FALSE(lobby->IsHoldemStart) << c.what;
    }
}

// The lobby looks at testNews during a frame: on 2 it shows the news and moves on to 3, so the
// news is not shown again a frame later. The test writes the 2 itself instead of pressing the
// close button.
TEST_F(LobbyFixture, ClosingTheAttendanceShowsTheNewsOnTheNextFrame) {
    data.Attendance = 1;
    open();
    EXPECT_FALSE(shown("NewsPanel"));
    data.testNews = 2;
    frames(1);
    EXPECT_TRUE(shown("NewsPanel"));
    EXPECT_EQ(data.testNews, 3);
}

// PrevPosition 1 sends the player back to the hold'em panel, which still has to pass the limit
// check. The message is therefore there right after open(), while the panel is checked after
// settle() has brought the answer.
TEST_F(LobbyFixture, BustOutFromTheHoldemPanelLandsThereWithTheMessage) {
    answers["Limit/Player_LimitInfo.php"] = R"({"player_limitinfo":{"retCode":1}})";
    data.PrevPosition = 1;
    data.MessageBox = core::Message_BoxType::BustOut;
    open();
    EXPECT_EQ(lobby->message_text(), "소지금을 모두 잃으셨습니다.");
    // The pending message is cleared once taken, so the next opening does not repeat it.
    EXPECT_EQ(data.MessageBox, core::Message_BoxType::None);
    settle();
    EXPECT_TRUE(shown("HoldemPanel"));
    EXPECT_FALSE(shown("MainPanel"));
}

// Position 0 instead of 1 is what keeps the player on the main panel. The message text is the
// same.
TEST_F(LobbyFixture, BustOutFromElsewhereShowsTheMessageOverTheMainPanel) {
    data.PrevPosition = 0;
    data.MessageBox = core::Message_BoxType::BustOut;
    open();
    settle();
    EXPECT_EQ(lobby->message_text(), "소지금을 모두 잃으셨습니다.");
    EXPECT_TRUE(shown("MainPanel"));
}

// The handler writes the session data at once, but the labels are refreshed in the frame update.
// Between deliver() and the next tick the two differ on purpose, as the old "1,000,000" shows.
TEST_F(LobbyFixture, MoneyLabelsFollowTheSessionOnTheNextFrame) {
    open();
    deliver("Money Check",
            {{"Money", 2500000}, {"Cash", 1200}, {"Exp", 3.5}, {"Point", 77}, {"Win", 4}, {"Lose", 2}});
    EXPECT_EQ(data.User_Total_Money, 2'500'000);
    EXPECT_EQ(data.User_Cash, 1200);
    EXPECT_EQ(data.User_Win, 4);
    EXPECT_EQ(text("User_Money"), "1,000,000");
    frames(1);
    EXPECT_EQ(text("User_Money"), "2,500,000");
    // Two labels show the one total, so both have to follow it.
    EXPECT_EQ(text("HoldemPanel_Money"), "2,500,000");
    EXPECT_EQ(text("User_Cash"), "1,200");
    EXPECT_EQ(text("User_InfoGoodsPoint"), "77");
}

// A refusal carries no "Money" field. Reading the missing field as zero would wipe the player's
// balance.
TEST_F(LobbyFixture, ARefusedMoneyCheckChangesNoMoney) {
    open();
    deliver("Money Check", {{"Result", "Refused"}});
    EXPECT_EQ(data.User_Total_Money, 1'000'000);
}

// The limit check behind the hold'em button: whatever its outcome, the busy indicator ends.
TEST_F(LobbyFixture, LimitCheckOutcomes) {
    // A missing `answer` leaves the endpoint unscripted, so the call fails. `wait_seconds` is how
    // long the test ticks after the press, and for the failure it runs past the lobby's own
    // waiting limit.
    struct Case {
        const char* what;
        std::optional<std::string> answer;
        double wait_seconds;
        bool holdem_opens;
        bool notice;
    };
    // Allowed and blocked both carry retCode 1, so the code alone does not decide: it is the block
    // period in the answer that keeps the panel shut and fills the notice.
    const Case cases[] = {
        {"allowed", R"({"player_limitinfo":{"retCode":1}})", 0.5, true, false},
        {"blocked",
         R"({"player_limitinfo":{"retCode":1,"Start_Time":"2024-03-05 14:30:00","End_Time":"2024-03-06 02:05:00","Time":12}})",
         0.5, false, true},
        {"refused", R"({"player_limitinfo":{"retCode":-401}})", 0.5, false, false},
        {"no answer", std::nullopt, Lobby::limit_answer_wait_seconds + 0.5, false, false},
    };
    // Block times arrive in UTC and are shown in the device's time. With 540 minutes added, 14:30
    // on the 5th becomes 23:30 the same day, and 02:05 on the 6th becomes 11:05.
    device.utc_offset_minutes = 9 * 60;
    for (const auto& c : cases) {
        answers.clear();
        if (c.answer)
            answers["Limit/Player_LimitInfo.php"] = *c.answer;
        open();
        // Lets the opening's own limit check end first, so that what `busy` records afterwards
        // belongs to the button.
        settle();
        busy.clear();
        click("HoldemButton");
        EXPECT_EQ(busy.front(), true) << c.what;
        // Ticks in steps of a tenth of a second, so 0.5 s takes five frames and a timeout is
        // reached gradually, as in play.
        for (double t = 0; t < c.wait_seconds; t += 0.1)
            frames(1, 0.1);
        settle();
        EXPECT_EQ(shown("HoldemPanel"), c.holdem_opens) << c.what;
        EXPECT_EQ(shown("MainPanel"), !c.holdem_opens) << c.what;
        EXPECT_EQ(busy.back(), false) << c.what;
        const std::string notice =
            c.notice ? "5일 23시 30분 ~ 6일 11시 5분(12시간)\n해당기간 동안 게임 이용이 불가능합니다." : "";
        EXPECT_EQ(lobby->limit_notice_text(), notice) << c.what;
    }
}

// The button pressed while the opening's own check still waits: that check stops, its answer
// arriving later touches nothing of it, and the button's check opens the panel.
TEST_F(LobbyFixture, TheHoldemButtonDuringTheOpeningsLimitCheck) {
    answers["Limit/Player_LimitInfo.php"] = R"({"player_limitinfo":{"retCode":1}})";
    open();
    // There is no tick between open() and the press, so the opening's check is still waiting at
    // this point.
    click("HoldemButton");
    settle();
    EXPECT_TRUE(shown("HoldemPanel"));
    EXPECT_EQ(busy.back(), false);
}

// A time that cannot be parsed is shown as zeros while the readable one is still shown, so one bad
// field does not hide the whole notice. No offset is set here, and 02:05 stays 2:05.
TEST_F(LobbyFixture, AnUnreadableBlockTimeShowsAsZero) {
    answers["Limit/Player_LimitInfo.php"] =
        R"({"player_limitinfo":{"retCode":1,"Start_Time":"soon","End_Time":"2024-03-06 02:05:00","Time":3}})";
    open();
    settle();
    EXPECT_EQ(lobby->limit_notice_text(),
              "0일 0시 0분 ~ 6일 2시 5분(3시간)\n해당기간 동안 게임 이용이 불가능합니다.");
}

// One unread mail among read ones is enough. The badge waits for the web answer, so it is still
// hidden right after open().
TEST_F(LobbyFixture, AnUnreadMailShowsTheBadge) {
    answers["Message/ViewMessage.php"] =
        R"({"ViewMessage":{"retCode":1,"Message":[{"isRead":1},{"isRead":0}]}})";
    open();
    EXPECT_FALSE(shown("MessageAlarm"));
    settle();
    EXPECT_TRUE(shown("MessageAlarm"));
}

// The panel starts on six seats and notes itself in PrevPosition, the same field that brings a
// busted player back to it.
TEST_F(LobbyFixture, TheHoldemPanelAsksForSixSeatRoomsAndGoesBack) {
    open_holdem_panel();
    EXPECT_TRUE(shown("Panel_6"));
    EXPECT_FALSE(shown("Panel_9"));
    EXPECT_EQ(data.Room_Type, "6");
    EXPECT_EQ(data.PrevPosition, 1);
    click("PanelChangeButton");
    settle();
    // Changing the panel asks the server for a new list, with the seat count sent as a string.
    EXPECT_EQ(last_sent("RoomsInfo"), (Json{{"Type", "1"}, {"MaxMember", "9"}}));
    EXPECT_TRUE(shown("Panel_9"));
    // Going back is done within the click, so no frame is needed before the checks.
    click("HoldemBackButton");
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_FALSE(shown("HoldemPanel"));
    EXPECT_FALSE(shown("holdemBackground"));
}

// Returns the ids in slot order, so comparing with a plain vector checks filter and sort together.
std::vector<std::string> listed_ids(const Lobby& lobby) {
    std::vector<std::string> ids;
    for (auto* slot : lobby.room_slots())
        ids.push_back(slot->RoomID);
    return ids;
}

TEST_F(LobbyFixture, RoomListFiltersSortsStablyAndSkipsWhatIsNoRoom) {
    open_holdem_panel();
    // Two rooms share the buy-in 100000 to show that the sort is stable. "Counts" is an array
    // among room objects and must be passed over without breaking the list.
    const Json rooms{{"Free6.1", room("Free", 6, 2, 100000)},
                     {"Junior9.1", room("Junior", 9, 1, 1000000)},
                     {"Counts", Json::array({1, 2, 3})},
                     {"Free9.1", room("Free", 9, 5, 100000)},
                     {"Beginner6.1", room("Beginner", 6, 0, 500000, true)}};
    deliver("RoomsInfo", rooms);
    // Ascending by buy-in: 100000 twice, then 500000 and 1000000.
    EXPECT_EQ(listed_ids(*lobby),
              (std::vector<std::string>{"Free6.1", "Free9.1", "Beginner6.1", "Junior9.1"}));

    // The rooms are delivered again after each button, so the checks do not depend on the existing
    // slots being rearranged by the click itself.
    click("SortButton");
    EXPECT_EQ(text("sortByButInButtonText"), "바이인▼");
    deliver("RoomsInfo", rooms);
    // Free6.1 still precedes Free9.1. Simply reversing the ascending list would swap them, so
    // descending order needs its own comparison.
    EXPECT_EQ(listed_ids(*lobby),
              (std::vector<std::string>{"Junior9.1", "Beginner6.1", "Free6.1", "Free9.1"}));

    // This filter leaves just the nine-seat rooms, and the descending order chosen before still
    // applies.
    click("RoomMemberFilterButton_2");
    deliver("RoomsInfo", rooms);
    EXPECT_EQ(listed_ids(*lobby), (std::vector<std::string>{"Junior9.1", "Free9.1"}));

    // The filter outlives an answer: a list holding nothing but a six-seat room comes out empty.
    deliver("RoomsInfo", Json{{"Free6.1", room("Free", 6, 2, 100000)}});
    EXPECT_TRUE(listed_ids(*lobby).empty());
    click("RoomMemberFilterButton_0");
    deliver("RoomsInfo", Json{{"Free6.1", room("Free", 6, 2, 100000)}});
    EXPECT_EQ(listed_ids(*lobby), (std::vector<std::string>{"Free6.1"}));

    // An empty answer clears the slots instead of leaving the previous rooms on screen.
    deliver("RoomsInfo", Json::object());
    EXPECT_TRUE(listed_ids(*lobby).empty());
}

// The slot keeps raw values for later use and shows them in units: 100000 reads 10만, that is ten
// times ten thousand.
TEST_F(LobbyFixture, ARoomSlotShowsItsRoom) {
    open_holdem_panel();
    deliver("RoomsInfo", Json{{"Beginner6.3", room("Beginner", 6, 4, 100000, true)}});
    frames(1);
    ASSERT_EQ(lobby->room_slots().size(), 1u);
    auto* slot = lobby->room_slots().front();
    // BlindMoney holds the larger of the two blinds. The label shows the pair, 1000 and 2000.
    EXPECT_EQ(slot->BlindMoney, 2000);
    EXPECT_EQ(slot->Password, "****");
    // The search starts at the slot's own node, so these part names are looked up inside this slot
    // and not across the scene.
    core::Node& n = slot->node();
    auto label = [&n](const char* name) { return n.find_by_name(name)->get<core::Label>()->text(); };
    EXPECT_EQ(label("BuyIn"), "10만");
    EXPECT_EQ(label("BlindMoney"), "1천 / 2천");
    EXPECT_EQ(label("CurrentPlayers"), "4");
    EXPECT_EQ(label("RoomID"), "Room ID :Beginner6.3");
    EXPECT_TRUE(n.find_by_name("Lock")->active_self());
    EXPECT_TRUE(n.find_by_name("SixPlayers")->active_self());
    EXPECT_FALSE(n.find_by_name("NinePlayers")->active_self());
}

// Each list answer builds the slots anew, so a selection kept across it would refer to a slot that
// is gone, even when the same room is listed again.
TEST_F(LobbyFixture, ARebuildForgetsTheSelection) {
    open_holdem_panel();
    const Json rooms{{"Free6.1", room("Free", 6, 2, 100000)}};
    deliver("RoomsInfo", rooms);
    lobby->room_slots().front()->button()->click();
    EXPECT_NE(lobby->selected_entry(), nullptr);
    EXPECT_EQ(data.Room_ID, "Free6.1");
    deliver("RoomsInfo", rooms);
    EXPECT_EQ(lobby->selected_entry(), nullptr);
    // Starting goes by the selection. With none, no user list is requested, although the room
    // pressed earlier is back on the list.
    lobby->StartClick();
    settle();
    EXPECT_EQ(count_sent("RequestUserList"), 0);
}

// List mode changes the request as well as the panel: the type sent is "0" here, while the plain
// room list sends "1".
TEST_F(LobbyFixture, BuyInListCountsFillTheMembersLabels) {
    open_holdem_panel();
    click("ListModeButton");
    EXPECT_TRUE(data.IsBuyInListMode);
    EXPECT_EQ(text("listModeButtonText"), "방 목록");
    EXPECT_TRUE(shown("BuyInListPanel"));
    settle();
    EXPECT_EQ(last_sent("RoomsInfo"), (Json{{"Type", "0"}, {"MaxMember", "6"}}));
    // Counts are matched to buy-ins by position: index 0 is Free with 3, index 2 is Junior with
    // 12, index 6 is Champion with 1.
    deliver("RoomsInfo", Json{{"Counts", Json::array({3, 0, 12, 0, 0, 0, 1})}});
    // "Members" is searched under the rank's node, because the name occurs under several of them.
    EXPECT_EQ(node("Free").find_by_name("Members")->get<core::Label>()->text(), "3");
    EXPECT_EQ(node("Junior").find_by_name("Members")->get<core::Label>()->text(), "12");
    EXPECT_EQ(node("Champion").find_by_name("Members")->get<core::Label>()->text(), "1");
}

TEST_F(LobbyFixture, TheMessageBoxTakesANewTextWhenAlreadyUp) {
    open();
    lobby->MessageBox("first");
    // Thirty ticks are half a second, longer than a pop takes, so the box is fully grown before
    // the second message comes.
    frames(30);
    EXPECT_TRUE(shown("HoldemPanelPopup"));
    // A second pop on a grown node would shrink it away. With the box already up, the text must
    // change without starting one.
    lobby->MessageBox("second");
    frames(30);
    EXPECT_TRUE(shown("HoldemPanelPopup"));
    EXPECT_EQ(lobby->message_text(), "second");
    click("PopupOk");
    EXPECT_FALSE(shown("HoldemPanelPopup"));
}

// ScaleBounce toggles: a node at scale zero grows in, a grown one shrinks out and is then
// deactivated. The growth is linear over 0.2 s, so 0.1 s gives a scale of 0.5.
TEST_F(LobbyFixture, APopGrowsInAFifthOfASecondAndShrinksOutAsLong) {
    open();
    core::Node& target = node("Info");
    target.set_scale({0, 0, 0});
    lobby->ScaleBounce(target);
    EXPECT_TRUE(target.active_self());
    frames(1, 0.1);
    EXPECT_NEAR(target.scale().x, 0.5, 1e-9);
    lobby->ScaleBounce(target); // ignored while popping
    // By now 0.3 s have passed, more than the pop lasts. The exact comparison holds because the
    // scale ends at 1 and does not overshoot.
    frames(2, 0.1);
    EXPECT_EQ(target.scale().x, 1);
    // The running flag is kept by node name and has to be dropped at the end, or the next pop on
    // this node would be ignored.
    EXPECT_FALSE(lobby->IsScaleBounce["Info"]);
    lobby->ScaleBounce(target);
    frames(1, 0.1);
    EXPECT_NEAR(target.scale().x, 0.5, 1e-9);
    frames(2, 0.1);
    EXPECT_FALSE(target.active_self());
    EXPECT_EQ(target.scale().x, 0);
}

TEST_F(LobbyFixture, HandlersActOnlyOnAnOpenLobby) {
    open();
    // The handlers belong to the session and stay registered after the lobby's scene is replaced,
    // so they have to find out at delivery time whether a lobby is open.
    scenes.load_scene("V_Player_Match_6");
    deliver("RoomsInfo", Json{{"Free6.1", room("Free", 6, 2, 100000)}});
    deliver("Join OR Creat", {{"Room_ID", "Free6.1"},
                              {"Room_Index", 2},
                              {"User_Chips", 100000},
                              {"Rooms_FastSpeed", false},
                              {"Rooms_IsAnte", false}});
    // Without an open lobby, a join answer must not start loading a table scene.
    EXPECT_TRUE(switcher.loads.empty());
    // The money still follows, and a table's room move is still answered.
    deliver("Money Check", {{"Money", 500}});
    EXPECT_EQ(data.User_Total_Money, 500);
}

} // namespace
} // namespace holdem::lobby::testing
