// The profile panel fills itself from the session each time it pops in, and on the lobby's
// refresh after a new nickname.
#include "client/core/scene/components/image.h"
#include "client/lobby/profile_info.h"
#include "tests/lobby_screen/lobby_fixture.h"

namespace holdem::lobby::testing {
namespace {

// Checks that the profile panel turns session values into labels, a progress bar and an emblem.
// The panel reads the session as it pops in, so the first test fills the data, opens the lobby and
// presses the button; the other two change or preset single values and go through ReSetting(),
// which has to reach the panel as well.
TEST_F(LobbyFixture, TheProfileShowsTheSessionWhenItPopsIn) {
    struct Case {
        const char* what;
        int level;
        double point, prev, required;
        const char* percent;
        double fill;
        const char* emblem;
    };
    // Progress is the share of the level's span: (3400 - 3000) / (4000 - 3000) = 0.4. A span of
    // zero counts as empty, and 9000 would give 6 but is held at 1. The emblem stops at the tenth,
    // while the level label still says 12.
    const Case cases[] = {
        {"within the level", 4, 3400, 3000, 4000, "40 %", 0.4, "Emblem_4."},
        {"a level with no span", 1, 500, 1000, 1000, "0 %", 0, "Emblem_1."},
        {"past the level's end", 12, 9000, 3000, 4000, "100 %", 1, "Emblem_10."},
        {"level 0", 0, 0, 0, 1000, "0 %", 0, "Emblem_1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data.User_WebID = "kim@example.com";
        data.User_Name = "<color=#FF0000>Kim</color>";
        data.User_Country = "KR";
        data.User_Level = c.level;
        data.User_Point = c.point;
        data.User_PrevRequiredPoint = c.prev;
        data.User_RequiredPoint = c.required;
        // The three amounts differ so that swapped labels would show; unlike the lobby's money
        // they are not grouped.
        data.User_Cash = 3200;
        data.User_PlayerBoll = 150;
        data.User_GoodsPoint = 870;
        data.User_Win = 30;
        data.User_Lose = 10;
        open();
        click("InfoButton");
        frames(5, 0.1);
        ASSERT_TRUE(shown("Info"));
        core::Node& info = node("Info");
        // Searches below Info only, so an equal name elsewhere in the lobby can't be picked up.
        auto label = [&info](const char* name) {
            return info.find_by_name(name)->get<core::Label>()->text();
        };
        EXPECT_EQ(label("ID"), "kim@example.com");
        EXPECT_EQ(info.find_by_name("Name")->get<core::Label>()->plain_text(),
                  "<\u2060color=#FF0000>Kim<\u2060/color>");
        EXPECT_EQ(label("Country"), "KR");
        EXPECT_EQ(label("Level"), "LV " + std::to_string(c.level));
        EXPECT_EQ(label("ExpPercent"), c.percent);
        EXPECT_NEAR(info.find_by_name("ExpProgressBar")->get<core::Image>()->fill_amount(), c.fill, 1e-9);
        EXPECT_EQ(label("Record"), "30 W   /   10 L      75 %");
        EXPECT_EQ(label("CashLabel"), "3200");
        EXPECT_EQ(label("MileageLabel"), "150");
        EXPECT_EQ(label("PointLabel"), "870");
        EXPECT_NE(info.find_by_name("LevelIcon")->get<core::Image>()->sprite().find(c.emblem),
                  std::string::npos);
        click("InfoClose");
        frames(5, 0.1);
    }
}

// The panel is never opened here: ReSetting() fills it while hidden. 12345.2 becomes 12346, where
// plain rounding would give 12345.
TEST_F(LobbyFixture, ThePointIsRoundedUpAndGrouped) {
    data.User_Point = 12345.2;
    open();
    lobby->ReSetting();
    EXPECT_EQ(node("Info").find_by_name("Point")->get<core::Label>()->text(), "12,346");
}

TEST_F(LobbyFixture, TheRefreshAfterANewNicknameReachesTheProfile) {
    open();
    click("InfoButton");
    frames(5, 0.1);
    // Changed after the panel has filled itself, so only the refresh can bring the new name in.
    data.User_Name = "Lee";
    lobby->ReSetting();
    EXPECT_EQ(node("Info").find_by_name("Name")->get<core::Label>()->text(), "Lee");
}

} // namespace
} // namespace holdem::lobby::testing
