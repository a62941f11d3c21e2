/*
 * Runs the startup sequence without a window and checks which login scene it ends on, what it sets
 * in the session and the order of its steps. Each test supplies a preference store and a locale,
 * and a stored layout or the first-run defaults then decide between the vertical and horizontal
 * login. The result carries the report lines, the final scene and whether login was reached.
 */
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/session/game_data.h"
#include "client/core/startup/headless_startup.h"
#include "common/log.h"

#include <gtest/gtest.h>

namespace holdem::core {
namespace {

// The options keep a pointer to the store, so the caller's store must outlive the startup run. The
// frame limit bounds the run, so a login that never opens ends in a failed check and not in a
// hang.
HeadlessStartupOptions options_for(PreferenceStore& store, std::string locale) {
    HeadlessStartupOptions options;
    options.assets_root = std::filesystem::path(HOLDEM_SOURCE_DIR) / "assets";
    options.preferences = &store;
    options.device_locale = std::move(locale);
    options.frame_limit = 120;
    return options;
}

TEST(Startup, FirstRunOnAKoreanDeviceOpensTheVerticalLogin) {
    MemoryPreferenceStore store;
    GameData data;
    std::vector<Layout> orientations;
    bool translations_loaded = false;
    auto options = options_for(store, "ko_KR.UTF-8");
    // The assignment yields true, so this one expression both records the call and reports success
    // to the startup.
    options.hooks.load_translation_table = [&] { return translations_loaded = true; };
    options.hooks.set_orientation = [&](Layout layout) { orientations.push_back(layout); };

    auto result = run_headless_startup(data, options);
    EXPECT_TRUE(result.reached_login);
    EXPECT_EQ(result.final_scene, "V_LogIn");
    EXPECT_TRUE(translations_loaded);
    // Comparing the whole list also proves that the orientation is set exactly once.
    EXPECT_EQ(orientations, std::vector<Layout>{Layout::Vertical});
    EXPECT_EQ(data.m_ClientSaveData().GameSystemLanguage, language_korean);
    EXPECT_TRUE(data.Network_Connection);
    EXPECT_TRUE(data.Server_Sate);

    // The steps in their order, then the login scene.
    std::vector<std::string> steps;
    // A step line reads "name: detail", and only the part before the first ": " is kept. Lines
    // that begin with "scene started" are left out because they report scenes and not steps.
    for (const auto& line : result.lines)
        if (line.find(": ") != std::string::npos && line.rfind("scene started", 0) != 0)
            steps.push_back(line.substr(0, line.find(": ")));
    const std::vector<std::string> expected{"translations", "connection flags", "settings", "orientation",
                                            "open login"};
    EXPECT_EQ(steps, expected);
}

TEST(Startup, StoredHorizontalLayoutOpensTheHorizontalLogin) {
    MemoryPreferenceStore store;
    ClientSaveData saved = ClientSaveData::first_run(language_english);
    saved.isHorizontalMode = true;
    // The record is stored before startup runs, since startup reads the layout from it.
    store.set("ClientSaveData", saved.to_text());
    GameData data;
    auto result = run_headless_startup(data, options_for(store, "de_DE"));
    EXPECT_EQ(result.final_scene, "H_LogIn");
}

TEST(Startup, GermanDeviceStartsInEnglish) {
    MemoryPreferenceStore store;
    GameData data;
    auto result = run_headless_startup(data, options_for(store, "de_DE.UTF-8"));
    EXPECT_TRUE(result.reached_login);
    EXPECT_EQ(data.m_ClientSaveData().GameSystemLanguage, language_english);
}

TEST(Startup, MissingAssetsAreReportedNotFatal) {
    MemoryPreferenceStore store;
    GameData data;
    auto options = options_for(store, "en_US");
    // A folder that does not exist makes the scene files unavailable. The run must still return a
    // result, with reached_login false.
    options.assets_root = std::filesystem::path(HOLDEM_BINARY_DIR) / "no-such-assets";
    auto result = run_headless_startup(data, options);
    EXPECT_FALSE(result.reached_login);
}

} // namespace
} // namespace holdem::core
