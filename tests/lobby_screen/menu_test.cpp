// The lobby's main-panel buttons: toggles, web pages, exit, the profile and its edit popup, the
// stand-in screens, the decorative sweep and the room list's fit to its slots.
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/scroll_view.h"
#include "client/core/scene/components/text_field.h"
#include "client/lobby/holdem_room_slot.h"
#include "client/lobby/profile_info.h"
#include "client/lobby/scroll_move_lobby.h"
#include "tests/lobby_screen/lobby_fixture.h"

#include <nlohmann/json.hpp>

namespace holdem::lobby::testing {
namespace {

// Drives a lobby through its buttons and checks what the player would see and what the fixture
// recorded. A test puts its session values and server answers in place, opens a lobby scene,
// presses nodes by name with click() and lets time pass with frames(), or with settle() where an
// answer is awaited. Effects that leave the lobby, such as volumes, sounds, scene loads, opened
// pages and quits, are read back from fixture members. Values changed after the lobby has opened
// reach its labels through ReSetting() or an accepted edit, so the order of data, open() and
// click() matters in each test.
std::string sprite(core::Node& node) {
    return node.get<core::Image>()->sprite();
}

TEST_F(LobbyFixture, TheSweepCrossesFadingAndRestsBeforeTheNextPass) {
    open();
    core::Node& image = node("ScrollMove_Lobby");
    // Each row is one tick and the state expected after it; the times add up across rows, so a row
    // can't be moved or dropped without recomputing those below it.
    struct Step {
        double seconds; // frame time of this tick
        double x;
        double opacity;
    };
    // 384 units a second from -512; in over 0.75 s, held 1.85 s, out over 0.75 s; arrival at 4 s,
    // then 2 s at the start before the next pass.
    const Step steps[] = {
        {0.375, -368, 0.5}, {1.625, 256, 1}, {0.975, 630.4, 0.5}, {0.925, 985.6, 0},
        {0.6, -512, 0},     {1.6, -512, 1},  {0.375, -368, 0.5},
    };
    double at = 0;
    // At 2.975 s in all, x is -512 + 384 * 2.975 = 630.4, and the fade-out that began at 2.6 s is
    // half done, giving 0.5. The tick ending at 6.1 s passes the end of the rest at 6 s: it puts
    // the image at the start with full opacity and drops the extra 0.1 s, so the next 0.375 s
    // gives -368 and 0.5 again, as in the first row.
    for (const Step& step : steps) {
        frames(1, step.seconds);
        at += step.seconds;
        SCOPED_TRACE(at);
        EXPECT_NEAR(image.position().x, step.x, 1e-6);
        EXPECT_EQ(image.position().y, 280);
        EXPECT_NEAR(image.color().a, step.opacity, 1e-6);
    }
}

// The sweep keeps its place while its panel is hidden and restarts only on the first frame that
// sees it shown again. That frame doesn't move it, so the following 0.375 s counts from the start
// point: -512 + 144 = -368.
TEST_F(LobbyFixture, TheSweepStartsOverWhenShownAgain) {
    open();
    core::Node& image = node("ScrollMove_Lobby");
    frames(1, 2.0);
    EXPECT_NEAR(image.position().x, 256, 1e-6);
    node("MainPanel").set_active(false);
    // Three seconds would carry a running sweep past its arrival at 4 s; an unchanged 256 shows
    // that a hidden panel gives it no time.
    frames(3, 1.0);
    EXPECT_NEAR(image.position().x, 256, 1e-6);
    node("MainPanel").set_active(true);
    frames(1); // seen shown again: back at the start
    EXPECT_EQ(image.position().x, ScrollMove_Lobby::start_point.x);
    frames(1, 0.375);
    EXPECT_NEAR(image.position().x, -368, 1e-6);
}

// Muting leaves the stored volume alone: the first click brings back 0.6 from the session and the
// second sends 0.
TEST_F(LobbyFixture, TheMuteButtonSilencesRestoresAndKeepsTheSetting) {
    data.clientSaveData->masterVolume = 0.6f;
    data.clientSaveData->isMute = true;
    open();
    // Opening shows the saved state.
    EXPECT_EQ(sprite(node("muteButton")), "spritebundle/UI/Toggle_Off.png");
    click("muteButton");
    EXPECT_FALSE(data.clientSaveData->isMute);
    // A single entry means the list holds nothing but the click's volume. It is asserted before
    // back(), which must not be called on an empty vector.
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_NEAR(volumes.back(), 0.6, 1e-6);
    EXPECT_EQ(sprite(node("muteButton")), "spritebundle/UI/Toggle_On.png");
    click("muteButton");
    EXPECT_EQ(volumes.back(), 0);
    EXPECT_EQ(sprite(node("muteButton")), "spritebundle/UI/Toggle_Off.png");
    // Both fallbacks make a missing setting fail the check below: without the preference the text
    // is an empty object, and without the key value() gives false.
    const auto saved = nlohmann::json::parse(preferences.get("ClientSaveData").value_or("{}"));
    EXPECT_EQ(saved.value("isMute", false), true);
}

// The picture is the reverse of the mode: FullScreen_On while windowed, FullScreen_Off while full
// screen.
TEST_F(LobbyFixture, TheFullScreenButtonFlipsTheWindowAndItsLook) {
    open();
    EXPECT_EQ(sprite(node("fullScreenButton")), "spritebundle/UI/FullScreen_On.png");
    click("fullScreenButton");
    EXPECT_EQ(device.full_screen_mode, core::FullScreen::FullScreen);
    EXPECT_EQ(sprite(node("fullScreenButton")), "spritebundle/UI/FullScreen_Off.png");
    click("fullScreenButton");
    EXPECT_EQ(device.full_screen_mode, core::FullScreen::Windowed);
    EXPECT_EQ(sprite(node("fullScreenButton")), "spritebundle/UI/FullScreen_On.png");
}

// Follows a rotation from the vertical lobby to the horizontal one. The button saves the layout,
// reports the orientation and asks for the scene; the test then opens that scene itself, because
// the switcher here just records the request.
TEST_F(LobbyFixture, RotatingSavesTheLayoutAndTheOtherLobbyHasTheHandlersOnce) {
    answers["Limit/Player_LimitInfo.php"] = R"({"player_limitinfo":{"retCode":1}})";
    open("V_Lobby");
    click("ScreenRotationButton");
    frames(1);
    EXPECT_TRUE(data.clientSaveData->isHorizontalMode);
    EXPECT_EQ(orientations, std::vector<bool>{true});
    ASSERT_EQ(switcher.loads, std::vector<core::Scene_Index>{core::Scene_Index::H_Lobby});
    const auto saved = nlohmann::json::parse(preferences.get("ClientSaveData").value_or("{}"));
    EXPECT_EQ(saved.value("isHorizontalMode", false), true);

    // The horizontal lobby opens; the process-wide handlers were not registered again.
    open("H_Lobby");
    settle();
    click("HoldemButton");
    settle();
    ASSERT_TRUE(shown("HoldemPanel"));
    // Server messages reach whichever lobby is open now. A handler registered a second time by the
    // second opening would handle this message twice.
    deliver("RoomsInfo",
            Json{{"Free6.1", room("Free", 6, 2, 100000)}, {"Free6.2", room("Free", 6, 0, 100000)}});
    // One handler: each room once.
    EXPECT_EQ(lobby->room_slots().size(), 2u);
    deliver("SendMessage", Json::object());
    EXPECT_TRUE(shown("MessageAlarm"));
}

TEST_F(LobbyFixture, WebPagesOpenOnlyWhenAnAddressIsSet) {
    open();
    click("CustomerServiceButton");
    click("PaymentButton");
    EXPECT_EQ(device.opened_urls,
              (std::vector<std::string>{"https://help.example/", "https://pay.example/deposit_money.jsp"}));
    // Called directly, with a name that has no page: the count of two from the clicks above must
    // not grow.
    lobby->OpenWebPage("SomeOtherButton");
    EXPECT_EQ(device.opened_urls.size(), 2u);
}

TEST_F(LobbyFixture, AnUnsetCustomerServicePageOpensNothing) {
    // Cleared before the lobby opens, so the button has no address from the start.
    customer_service_url.clear();
    open();
    click("CustomerServiceButton");
    EXPECT_TRUE(device.opened_urls.empty());
}

// The popup is checked after half a second of frames, in five ticks. Refusing must leave the quit
// count at 0, so the later 1 can come only from the second round.
TEST_F(LobbyFixture, ExitAsksFirstAndQuitsOnYes) {
    open();
    click("ExitButton");
    frames(5, 0.1);
    EXPECT_TRUE(shown("Exit"));
    click("ExitNo");
    frames(5, 0.1);
    EXPECT_FALSE(shown("Exit"));
    EXPECT_EQ(device.quits, 0);
    click("ExitButton");
    frames(5, 0.1);
    click("ExitYes");
    // No frame passes after the click, so quitting happens within the click itself.
    EXPECT_EQ(device.quits, 1);
}

TEST_F(LobbyFixture, StandInScreensOpenAndCloseInBothLayouts) {
    struct Case {
        const char* button;
        const char* panel;
        const char* close;
    };
    const Case cases[] = {
        {"TournamentButton", "TournamentPanel", "TournamentPanelClose"},
        {"AvatarButton", "CharacterSelect", "CharacterSelectClose"},
        {"ShopButton", "CharacterSelect", "CharacterSelectClose"},
    };
    for (const char* scene : {"V_Lobby", "H_Lobby"}) {
        open(scene);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(scene) + " " + c.button);
            // Two of the buttons share one panel. This check before the click proves that the case
            // before it really closed the panel, so its being shown below is this button's work.
            EXPECT_FALSE(shown(c.panel));
            click(c.button);
            EXPECT_TRUE(shown(c.panel));
            EXPECT_NE(node(c.panel).find_by_name("Title"), nullptr);
            click(c.close);
            EXPECT_FALSE(shown(c.panel));
        }
    }
}

// One panel serves two buttons and carries both titles; the button decides which is active.
// Opening it for the avatar and then for the shop shows that each opening sets both titles, not
// just its own. find_by_name() finds the inactive one too, so both can be read at any time.
TEST_F(LobbyFixture, TheCharacterScreenStandInIsTitledByItsMode) {
    open();
    click("AvatarButton");
    EXPECT_TRUE(node("CharacterSelect").find_by_name("Title")->active_self());
    EXPECT_FALSE(node("CharacterSelect").find_by_name("ShopTitle")->active_self());
    click("CharacterSelectClose");
    click("ShopButton");
    EXPECT_FALSE(node("CharacterSelect").find_by_name("Title")->active_self());
    EXPECT_TRUE(node("CharacterSelect").find_by_name("ShopTitle")->active_self());
}

// The state in testNews decides whether closing goes on to the news: 1 opens it and becomes 3,
// while 0 and 3 stay as they are and open nothing. Closing a second time therefore can't bring the
// news back.
TEST_F(LobbyFixture, ClosingTheAttendanceOfTheOpeningLeadsToTheNews) {
    struct Case {
        int testNews;
        int after;
        bool news;
    };
    for (const Case c : {Case{1, 3, true}, Case{0, 0, false}, Case{3, 3, false}}) {
        SCOPED_TRACE(c.testNews);
        open();
        // Set after open() so that the value under test is the one in force when the attendance
        // panel closes.
        data.testNews = c.testNews;
        click("AttendanceButton");
        click("AttendanceClose");
        frames(1);
        EXPECT_EQ(data.testNews, c.after);
        EXPECT_EQ(shown("NewsPanel"), c.news);
    }
}

// The level is held to 1..10 before an emblem is picked: -3 and 0 take the first, 250 the tenth.
TEST_F(LobbyFixture, TheEmblemIsTheProfilesEntryForTheLevel) {
    struct Case {
        int level;
        const char* emblem;
    };
    for (const Case c : {Case{-3, "Emblem_1"}, Case{0, "Emblem_1"}, Case{1, "Emblem_1"}, Case{4, "Emblem_4"},
                         Case{10, "Emblem_10"}, Case{250, "Emblem_10"}}) {
        SCOPED_TRACE(c.level);
        // Set before open(), since no refresh follows and the opening itself has to pick the
        // emblem.
        data.User_Level = c.level;
        open();
        const auto* info = node("Info").get<lobby::Info>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_LevelEmblems.size(), 10u);
        // The added dot keeps the names apart: "Emblem_1" alone would also be found in
        // "Emblem_10.png".
        EXPECT_NE(sprite(node("ProfileEmblem")).find(std::string(c.emblem) + "."), std::string::npos);
        EXPECT_EQ(sprite(node("HoldemPanel_ProfileEmblem")), sprite(node("ProfileEmblem")));
    }
}

TEST_F(LobbyFixture, TheNicknameEditHidesTheProfileAndClosingClearsTheField) {
    open();
    click("InfoButton");
    frames(5, 0.1);
    ASSERT_TRUE(shown("Info"));
    // Taken before the edit popup opens, as the same node is checked hidden and then shown again.
    core::Node& window = *node("Info").find_by_name("Window");
    click("InfoEditButton");
    frames(5, 0.1);
    EXPECT_TRUE(shown("Edit"));
    EXPECT_FALSE(window.active_self());
    auto* field = node("inputField").get<core::TextField>();
    field->set_text("NewName");
    click("EditClose");
    frames(5, 0.1);
    EXPECT_FALSE(shown("Edit"));
    EXPECT_TRUE(window.active_self());
    // Both are emptied, since the placeholder can carry the message of a refused name and would
    // otherwise greet the next edit.
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->placeholder(), "");
}

// The edit popup's nickname: a taken one says so; an accepted one is announced with the old name,
// closes the popup and shows in the profile.
TEST_F(LobbyFixture, ANewNicknameIsAnnouncedOnceTheServerAcceptsIt) {
    open();
    data.User_Name = "Lee";
    click("InfoButton");
    frames(5, 0.1);
    click("InfoEditButton");
    frames(5, 0.1);
    auto* field = node("inputField").get<core::TextField>();
    auto* apply = node("EditApply").get<core::Button>();
    // With nothing typed there is no name to send, so the button stays off until the field holds
    // an acceptable one.
    EXPECT_FALSE(apply->interactable());
    field->set_text("Lee Two");
    EXPECT_EQ(field->text(), "") << "a space empties the input";
    field->set_text("이순신2");
    EXPECT_TRUE(apply->interactable());

    answers["UserData/ChangeUserName.php"] = R"({"ChangeUserName":{"retCode":-15}})";
    click("EditApply");
    settle();
    EXPECT_EQ(field->placeholder(), "[Name already exists.]") << "translated";
    // A refusal changes nothing outside the popup: no announcement goes out and the session keeps
    // the old name.
    EXPECT_EQ(count_sent("Socket_Players_Name_Change"), 0);
    EXPECT_EQ(data.User_Name, std::optional<std::string>("Lee"));

    field->set_text("이순신2");
    answers["UserData/ChangeUserName.php"] = R"({"ChangeUserName":{"retCode":1}})";
    click("EditApply");
    settle();
    // The announcement needs the name from before the change, so it has to be taken before the
    // session's User_Name is overwritten.
    EXPECT_EQ(last_sent("Socket_Players_Name_Change"), (Json{{"PrevName", "Lee"}, {"Name", "이순신2"}}));
    EXPECT_EQ(data.User_Name, std::optional<std::string>("이순신2"));
    EXPECT_EQ(text("User_Name"), "이순신2");
    frames(5, 0.1);
    EXPECT_FALSE(shown("Edit"));
}

// The session changes after the lobby has opened, so the labels can show these values only through
// ReSetting(), which also groups the money by thousands.
TEST_F(LobbyFixture, ReSettingShowsTheNewNicknameAndMoney) {
    open();
    data.User_Name = "Lee";
    data.User_Total_Money = 12345;
    lobby->ReSetting();
    EXPECT_EQ(text("User_Name"), "Lee");
    EXPECT_EQ(text("HoldemPanel_Name"), "Lee");
    EXPECT_EQ(text("User_Money"), "12,345");
}

TEST_F(LobbyFixture, TheStartAndSelectSoundsPlay) {
    open_holdem_panel();
    EXPECT_EQ(sounds, std::vector<std::string>{"StartPush"});
    click("ListModeButton");
    click("Free");
    // Only the last sound is compared, so this says nothing about a sound from the mode button.
    EXPECT_EQ(sounds.back(), "RoomSelect");
}

// Each delivery replaces the list, and the content is resized to hold it. Positions are centres
// with y growing upward, so a node's top is its position plus half its height.
TEST_F(LobbyFixture, TheListContentFitsItsSlotsTopFirst) {
    open_holdem_panel();
    core::Node& list = node("holdemRoomList");
    core::Node* content = list.get<core::ScrollView>()->content();
    ASSERT_NE(content, nullptr);
    const double view = list.size().y;
    for (int rooms : {0, 2, 30}) {
        SCOPED_TRACE(rooms);
        Json payload = Json::object();
        for (int i = 0; i < rooms; ++i)
            payload["Free6." + std::to_string(i)] = room("Free", 6, 0, 100000);
        deliver("RoomsInfo", payload);
        const auto slots = lobby->room_slots();
        ASSERT_EQ(slots.size(), static_cast<std::size_t>(rooms));
        EXPECT_GE(content->size().y, view);
        // The content's top is at the view's top.
        EXPECT_NEAR(content->position().y + content->size().y / 2, view / 2, 1e-6);
        if (rooms == 0)
            continue;
        const double slot = slots[0]->node().size().y;
        // There is a gap of 12 above the first slot and after each one: two rooms need 12 + 2 *
        // (slot + 12) = 2 * slot + 36. A list shorter than the view takes the view's height, which
        // keeps its top in place.
        EXPECT_NEAR(content->size().y, std::max(view, 12 + rooms * (slot + 12)), 1e-6);
        const core::Node& last = slots.back()->node();
        // The last slot's lower edge must not fall below the content's, or scrolling to the end
        // would cut it off.
        EXPECT_GE(last.position().y - slot / 2, -content->size().y / 2);
        EXPECT_LT(slots[0]->node().position().y, content->size().y / 2);
    }
}

} // namespace
} // namespace holdem::lobby::testing
