// The settings panel: it shows the saved settings each time it opens, every control changes its
// setting (sounds at once; language and pickers saved at once, the rest when it closes), and what
// was changed is kept when the panel is left open as its scene goes.
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/slider.h"
#include "client/lobby/setting_screen.h"
#include "tests/lobby_screen/lobby_fixture.h"

#include <nlohmann/json.hpp>

namespace holdem::lobby::testing {
namespace {

// Adds shortcuts on top of the lobby fixture. Each helper expects the named node to exist and to
// carry the component it asks for.
struct SettingsFixture : LobbyFixture {
    std::string sprite(std::string_view name) { return node(name).get<core::Image>()->sprite(); }
    // Both pickers draw their current choice in a child named "Show", so the search starts at the
    // picker's own node; the child's name alone would not tell them apart.
    std::string shown_sprite(std::string_view picker) {
        return node(picker).find_by_name("Show")->get<core::Image>()->sprite();
    }
    core::Slider& slider(std::string_view name) { return *node(name).get<core::Slider>(); }
    // Checks the result of the click as well, so an arrow that does not respond fails here and not
    // later as a wrong picker value.
    void arrow(std::string_view picker, std::string_view which) {
        EXPECT_TRUE(node(picker).find_by_name(which)->get<core::Button>()->click());
    }
    // With nothing saved yet, the text "{}" is parsed, which gives an empty object where an empty
    // string would give a parse error.
    nlohmann::json saved() { return nlohmann::json::parse(preferences.get("ClientSaveData").value_or("{}")); }
    // Reaches the panel through the lobby's own button, so whatever runs on opening is part of
    // each test that calls this.
    void open_settings(std::string_view scene = "V_Lobby") {
        open(scene);
        click("SettingButton");
    }
};

TEST_F(SettingsFixture, ThePanelShowsTheSavedSettings) {
    // The sprite members hold fragments to search for, not whole names. language_entry is a
    // position in the dropdown, which is not the language constant kept in the settings.
    struct Case {
        const char* what;
        core::ClientSaveData settings;
        const char* vibration;
        const char* fanning;
        const char* layout;
        const char* card;
        const char* table;
        int language_entry;
    };
    // Starts from the first-run settings and lets the row change only what it names. The settings
    // are passed by reference to the change and returned by value, so no row affects another.
    auto with = [](auto change) {
        core::ClientSaveData settings = core::ClientSaveData::first_run(core::language_english);
        change(settings);
        return settings;
    };
    const Case cases[] = {
        {"first run", with([](auto&) {}), "Toggle_On", "Toggle_On", "Layout_V", "Original/S14", "Table_0", 0},
        {"everything the other way", with([](auto& s) {
             s.isVibration = false;
             s.usingCardFanning = false;
             s.isHorizontalMode = true;
             s.Card_UI_Type = 1;
             s.Table_UI_Type = 1;
             s.GameSystemLanguage = core::language_korean;
             // The three volumes differ from one another so that a slider bound to the wrong one
             // shows up.
             s.BGM_Volume = 0.2f;
             s.SFX_Volume = 0.4f;
             s.masterVolume = 0.6f;
         }),
         "Toggle_Off", "Toggle_Off", "Layout_H", "Color/S14", "Table_1", 2},
        {"Chinese", with([](auto& s) { s.GameSystemLanguage = core::language_chinese; }), "Toggle_On",
         "Toggle_On", "Layout_V", "Original/S14", "Table_0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings must be in place before the panel opens, because opening is when the
        // controls take their values.
        data.clientSaveData = c.settings;
        open_settings();
        EXPECT_TRUE(shown("settingScreen"));
        EXPECT_NE(sprite("vibrationSwitch").find(c.vibration), std::string::npos);
        EXPECT_NE(sprite("cardFanningSwitch").find(c.fanning), std::string::npos);
        EXPECT_NE(sprite("HorizontalVerticalModeSwitch").find(c.layout), std::string::npos);
        EXPECT_NE(shown_sprite("CardOption").find(c.card), std::string::npos);
        EXPECT_NE(shown_sprite("TableOption").find(c.table), std::string::npos);
        EXPECT_EQ(node("languageDropdown").get<core::Dropdown>()->value(), c.language_entry);
        // A value written as 0.2f is about 0.200000003 as a double, so the volumes are compared
        // with a tolerance, not for equality.
        EXPECT_NEAR(slider("BGM_Slider").value(), c.settings.BGM_Volume, 1e-6);
        EXPECT_NEAR(slider("SFX_Slider").value(), c.settings.SFX_Volume, 1e-6);
        EXPECT_NEAR(slider("masterVolumeSlider").value(), c.settings.masterVolume, 1e-6);
        EXPECT_FALSE(shown("resolutionObject"));
        EXPECT_FALSE(shown("FullscreenModeObject"));
        // Showing the settings changes none of them.
        EXPECT_EQ(*data.clientSaveData, c.settings);
        // Putting the music slider at its saved value must not count as a player moving it, so no
        // volume may have been passed on. The record runs on through the loop, so a call in an
        // earlier case would show here too.
        EXPECT_TRUE(music_volumes.empty());
    }
}

TEST_F(SettingsFixture, SwitchesAndSlidersAreSavedWhenThePanelCloses) {
    data.clientSaveData = core::ClientSaveData::first_run(core::language_english);
    open_settings();
    click("vibrationSwitch");
    click("cardFanningSwitch");
    EXPECT_NE(sprite("vibrationSwitch").find("Toggle_Off"), std::string::npos);
    EXPECT_NE(sprite("cardFanningSwitch").find("Toggle_Off"), std::string::npos);
    slider("BGM_Slider").set_value(0.3);
    slider("SFX_Slider").set_value(0.5);
    slider("masterVolumeSlider").set_value(0.7);
    // Comparing whole lists checks three things: the sound changed at once, it changed once per
    // move, and each slider reached its own output.
    EXPECT_EQ(music_volumes, std::vector<double>{0.3});
    EXPECT_EQ(effect_volumes, std::vector<double>{0.5});
    EXPECT_EQ(volumes, std::vector<double>{0.7});
    // Has to stand before the close. Five settings have changed by now and none of them may have
    // been written.
    EXPECT_FALSE(preferences.get("ClientSaveData").has_value());
    click("settingScreenClose");
    EXPECT_FALSE(shown("settingScreen"));
    // Parses the text that was written, so the checks below cover the save itself and not just the
    // settings in memory.
    const auto stored = saved();
    EXPECT_EQ(stored["isVibration"], false);
    EXPECT_EQ(stored["usingCardFanning"], false);
    EXPECT_NEAR(stored["BGM_Volume"].get<double>(), 0.3, 1e-6);
    EXPECT_NEAR(stored["SFX_Volume"].get<double>(), 0.5, 1e-6);
    EXPECT_NEAR(stored["masterVolume"].get<double>(), 0.7, 1e-6);
}

TEST_F(SettingsFixture, WhileMutedTheMasterSliderStoresButStaysSilent) {
    data.clientSaveData->isMute = true;
    data.clientSaveData->masterVolume = 1;
    open_settings();
    slider("masterVolumeSlider").set_value(0.4);
    EXPECT_NEAR(data.clientSaveData->masterVolume, 0.4, 1e-6);
    // The slider still passes a volume on while muted, but it is 0 and not 0.4. The stored value
    // and the audible one part ways here.
    EXPECT_EQ(volumes, std::vector<double>{0});
    click("settingScreenClose");
    // Unmuting in the lobby brings the stored value back.
    click("muteButton");
    // Only the last volume counts, since the muted 0 is still at the front of the list.
    EXPECT_NEAR(volumes.back(), 0.4, 1e-6);
}

TEST_F(SettingsFixture, PickersWrapAndSaveAtOnce) {
    struct Case {
        const char* picker;
        int start;
        const char* arrow;
        int after;
    };
    // Each picker has the entries 0 and 1. Right from 1 wraps to 0 and left from 0 wraps to 1;
    // right from 0 is the plain step with no wrap.
    const Case cases[] = {
        {"CardOption", 1, "RightArrow", 0}, {"CardOption", 0, "LeftArrow", 1},
        {"CardOption", 0, "RightArrow", 1}, {"TableOption", 1, "RightArrow", 0},
        {"TableOption", 0, "LeftArrow", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picker) + " " + c.arrow + " from " + std::to_string(c.start));
        // Cleared for each case, so the save read below can only come from this case's arrow.
        preferences = {};
        const bool card = std::string_view(c.picker) == "CardOption";
        (card ? data.clientSaveData->Card_UI_Type : data.clientSaveData->Table_UI_Type) = c.start;
        open_settings();
        arrow(c.picker, c.arrow);
        EXPECT_EQ(card ? data.clientSaveData->Card_UI_Type : data.clientSaveData->Table_UI_Type, c.after);
        // The panel is still open at this point, which is what shows that a picker does not wait
        // for the close.
        EXPECT_EQ(saved()[card ? "Card_UI_Type" : "Table_UI_Type"], c.after);
        EXPECT_NE(shown_sprite(c.picker).find(card ? (c.after ? "Color/S14" : "Original/S14")
                                                   : (c.after ? "Table_1" : "Table_0")),
                  std::string::npos);
    }
}

TEST_F(SettingsFixture, TheLanguageListStoresAndSavesTheChoiceAtOnce) {
    struct Case {
        int entry;
        int language;
    };
    // Entry 0 comes last, when Korean is stored from the round before, so picking English is a
    // real change.
    for (const Case c :
         {Case{1, core::language_chinese}, Case{2, core::language_korean}, Case{0, core::language_english}}) {
        SCOPED_TRACE(c.entry);
        open_settings();
        node("languageDropdown").get<core::Dropdown>()->set_value(c.entry);
        EXPECT_EQ(data.clientSaveData->GameSystemLanguage, c.language);
        EXPECT_EQ(saved()["GameSystemLanguage"], c.language);
    }
}

TEST_F(SettingsFixture, TheLayoutSwitchSavesAndLoadsTheOtherLobby) {
    data.clientSaveData->isHorizontalMode = false;
    open_settings();
    click("HorizontalVerticalModeSwitch");
    frames(1);
    EXPECT_TRUE(data.clientSaveData->isHorizontalMode);
    EXPECT_EQ(saved()["isHorizontalMode"], true);
    // Each list must hold exactly one entry: one click turns the screen, swaps the alarms and
    // loads the scene once each.
    EXPECT_EQ(orientations, std::vector<bool>{true});
    EXPECT_EQ(alarm_swaps, std::vector<bool>{true});
    EXPECT_EQ(switcher.loads, std::vector<core::Scene_Index>{core::Scene_Index::H_Lobby});
    // The other lobby's panel has its handlers once.
    open_settings("H_Lobby");
    // A handler attached twice would flip the switch twice and leave the setting as it was, so
    // comparing with the opposite value catches a double registration.
    const bool vibration = data.clientSaveData->isVibration;
    click("vibrationSwitch");
    EXPECT_EQ(data.clientSaveData->isVibration, !vibration);
}

TEST_F(SettingsFixture, ChangesOnAnOpenPanelAreKeptWhenItsSceneGoes) {
    struct Case {
        const char* what;
        bool close_first;
    };
    for (const Case c : {Case{"left open", false}, Case{"closed first", true}}) {
        SCOPED_TRACE(c.what);
        // Both cases share one fixture, so the save and the settings are reset; otherwise the
        // second case could pass on what the first one wrote.
        preferences = {};
        data.clientSaveData = core::ClientSaveData::first_run(core::language_english);
        open_settings();
        slider("BGM_Slider").set_value(0.25);
        click("cardFanningSwitch");
        if (c.close_first) {
            click("settingScreenClose");
            // A change made elsewhere after the panel closed is not the panel's to save.
            data.clientSaveData->SFX_Volume = 0.1f;
        }
        // The login scene takes the lobby's place. With the panel left open, this is the last
        // chance to write its changes.
        scenes.load_scene("V_LogIn");
        frames(2);
        const auto stored = saved();
        EXPECT_NEAR(stored["BGM_Volume"].get<double>(), 0.25, 1e-6);
        EXPECT_EQ(stored["usingCardFanning"], false);
        // 0.75 is the first-run value. In the second case memory holds 0.1 by now, so reading 0.1
        // here would mean that a closed panel had saved again.
        EXPECT_NEAR(stored["SFX_Volume"].get<double>(), 0.75, 1e-6);
    }
}

} // namespace
} // namespace holdem::lobby::testing
