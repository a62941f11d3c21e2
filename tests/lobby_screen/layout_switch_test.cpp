// The lobby services after the layout has been switched back and forth: every panel of the lobby
// last opened answers its controls and events once, never once per lobby opened before it.
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "tests/lobby_screen/lobby_fixture.h"

#include <functional>

namespace holdem::lobby::testing {
namespace {

// Adds the canned web answers the panels need, keyed by endpoint. The attendance answer pays
// 10000, the sum the last test counts on.
struct LayoutSwitchFixture : LobbyFixture {
    LayoutSwitchFixture() {
        answers["Notice/PageNoticeList.php"] = recorded("page_notice_list.json");
        answers["Message/ViewMessage.php"] = recorded("view_message.json");
        answers["PlayerGameLog/LoadHoldemLog.php"] = recorded("load_holdem_log.json");
        answers["Login/ProcessAttendance.php"] = R"({"process_Attendance":{"retCode":1,"Reward":10000}})";
        answers["Message/SendMessage.php"] = R"({"SendMessage":{"retCode":1}})";
        answers["Message/DeleteMessage.php"] = R"({"DeleteMessage":{"retCode":1}})";
    }
    // Vertical, horizontal, vertical again, as a player rotating twice gets them.
    void switch_layouts() {
        // Each lobby settles before the next one replaces it, so all three have started fully and
        // had the chance to register their handlers. The ASSERT below leaves only this helper on
        // failure; the calling test goes on.
        for (const char* scene : {"V_Lobby", "H_Lobby", "V_Lobby"}) {
            open(scene);
            settle();
        }
        // The first lobby showed the board; the last opens on the main panel.
        ASSERT_FALSE(shown("Attendance"));
    }
    void type(std::string_view name, const std::string& text) {
        node(name).get<core::TextField>()->set_text(text);
    }
};

// Any handler left over from the two earlier lobbies would repeat the request, so the endpoint's
// call count must grow by exactly one for each action.
TEST_F(LayoutSwitchFixture, EachControlAsksOnce) {
    struct Case {
        const char* what;
        std::function<void(LayoutSwitchFixture&)> act;
        const char* endpoint;
    };
    const Case cases[] = {
        {"the news", [](auto& f) { f.click("NewsButton"); }, "Notice/PageNoticeList.php"},
        {"the mail box", [](auto& f) { f.click("MailButton"); }, "Message/ViewMessage.php"},
        {"an unread mail opened",
         [](auto& f) {
             // The mail list has to arrive before there is a slot to click; the other mail cases
             // settle for the same reason.
             f.click("MailButton");
             f.settle();
             f.click("Slot_0");
         },
         "Message/ReadMessage.php"},
        {"a delete",
         [](auto& f) {
             f.click("MailButton");
             f.settle();
             f.click("SelectAll");
             f.click("Delete");
         },
         "Message/DeleteMessage.php"},
        {"a mail sent",
         [](auto& f) {
             f.click("MailButton");
             f.settle();
             f.click("Write");
             f.type("IF_To", "Bob");
             f.type("IF_Title", "Hi");
             f.type("IF_Content", "See you");
             f.click("Send");
         },
         "Message/SendMessage.php"},
        {"the hand history", [](auto& f) { f.click("GameLogButton"); }, "PlayerGameLog/LoadHoldemLog.php"},
        {"today's claim",
         [](auto& f) {
             // Changed only after the switches, so the lobbies open with the value set in the loop
             // and the board sees this one when the button opens it.
             f.data.Attendance = -1;
             f.click("AttendanceButton");
             f.click("ToDay");
         },
         "Login/ProcessAttendance.php"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, because the cases share this data and the claim case changes it.
        data.Attendance = 1;
        data.AttendanceCount = 2;
        switch_layouts();
        // Counted after the switches, so requests made while the lobbies were opening are left out
        // of the comparison.
        const auto before = calls(c.endpoint).size();
        clear_sent();
        c.act(*this);
        settle();
        EXPECT_EQ(calls(c.endpoint).size(), before + 1);
        // A sent mail goes out twice by design, once to the web endpoint and once as a server
        // event. The string_view makes this compare the text, not the pointers.
        if (std::string_view(c.endpoint) == "Message/SendMessage.php") {
            EXPECT_EQ(count_sent("SendMessage"), 1);
        }
    }
}

TEST_F(LayoutSwitchFixture, EachSwitchAndTitleActsOnce) {
    // A control run twice would put each of these back as it was.
    struct Case {
        const char* what;
        std::function<void(LayoutSwitchFixture&)> act;
        std::function<bool(LayoutSwitchFixture&)> changed;
    };
    // Each case pairs an action with a check of the state it leaves. Vibration, for instance,
    // starts on: one flip turns it off and passes, while two flips turn it on again and fail.
    const Case cases[] = {
        {"a notice opened",
         [](auto& f) {
             f.click("NewsButton");
             f.settle();
             f.click("NoticeAt0");
         },
         [](auto& f) { return f.shown("NoticeContents0"); }},
        {"the vibration switch",
         [](auto& f) {
             f.click("SettingButton");
             f.click("vibrationSwitch");
         },
         [](auto& f) { return !f.data.clientSaveData->isVibration; }},
        {"the card fanning switch",
         [](auto& f) {
             f.click("SettingButton");
             f.click("cardFanningSwitch");
         },
         [](auto& f) { return !f.data.clientSaveData->usingCardFanning; }},
        {"a card design step",
         [](auto& f) {
             f.click("SettingButton");
             // The lambda's parameter type is deduced, so the member template call needs the
             // template keyword to parse.
             EXPECT_TRUE(
                 f.node("CardOption").find_by_name("RightArrow")->template get<core::Button>()->click());
         },
         [](auto& f) { return f.data.clientSaveData->Card_UI_Type == 1; }},
        {"a tick",
         [](auto& f) {
             f.click("MailButton");
             f.settle();
             EXPECT_TRUE(f.node("Slot_0").find_by_name("Toggle")->template get<core::Toggle>()->click());
         },
         [](auto& f) {
             return f.node("Slot_0").find_by_name("Toggle")->template get<core::Toggle>()->is_on();
         }},
        {"the mute button", [](auto& f) { f.click("muteButton"); },
         [](auto& f) { return f.data.clientSaveData->isMute; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh save data gives each case the same starting values; without it a switch flipped by
        // one case would start the next one reversed. It is replaced before the lobbies open.
        data.clientSaveData = core::ClientSaveData::first_run(core::language_english);
        data.Attendance = 0;
        switch_layouts();
        c.act(*this);
        settle();
        EXPECT_TRUE(c.changed(*this));
    }
}

// Covers handlers that react to server events and answers instead of clicks. After three lobbies,
// one reward event may lead to only one money check.
TEST_F(LayoutSwitchFixture, EachEventIsAnsweredOnce) {
    switch_layouts();
    clear_sent();
    busy.clear();
    deliver("TournamentRewardReceive", Json::object());
    settle();
    EXPECT_EQ(count_sent("Money Check"), 1);
    // The claim's money is added once.
    data.Attendance = -1;
    data.AttendanceCount = 0;
    // Starting from zero makes the sum tell how often the reward was added: 10000 for once, 20000
    // for twice.
    data.User_Total_Money = 0;
    click("AttendanceButton");
    click("ToDay");
    settle();
    EXPECT_EQ(data.User_Total_Money, 10000);
}

} // namespace
} // namespace holdem::lobby::testing
