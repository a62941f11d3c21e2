/*
 * Drives SceneFlow against the real asset folder, with a frame loop ticked by hand and an
 * in-memory store. Layout and room values in the session decide which scene opens. Some moves need
 * several frames to finish, so those tests tick until one scene remains, while the layout switch
 * and the table reload hand back the new scene at once.
 */
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/prefs/memory_preference_store.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"
#include "client/core/startup/scene_flow.h"

#include <gtest/gtest.h>

namespace holdem::core {
namespace {

std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& [scene, name] : enum_entries(Scene_Index{}))
        names.emplace_back(name);
    return names;
}

class Flow : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the settings can be attached here
    // before a test reads the layout.
    Flow() { data.attach_settings(store, language_english); }

    // Ticks up to 30 frames while more than one scene is open, then once more. The bound lets a
    // transition that never finishes fail its test and not loop forever.
    void settle() {
        for (int i = 0; i < 30 && scenes.scene_count() > 1; ++i)
            loop.tick(1.0 / 60);
        loop.tick(1.0 / 60);
    }
    std::string active() const { return scenes.active_scene() ? scenes.active_scene()->name() : ""; }

    // Declaration order matters: scenes takes the loop and the assets, and flow takes data and
    // scenes, so each must be declared after what it uses.
    FrameLoop loop;
    FileAssetSource assets{std::filesystem::path(HOLDEM_SOURCE_DIR) / "assets"};
    SceneManager scenes{loop, assets, scene_names()};
    MemoryPreferenceStore store;
    GameData data;
    SceneFlow flow{data, scenes};
};

TEST_F(Flow, TableSceneFollowsLayoutAndRoom) {
    struct Case {
        bool horizontal;
        const char* room_type;
        int seats;
        Scene_Index scene;
    };
    // A tournament opens the nine-seat scene even when the room has 6 seats, so the seat count
    // alone can't choose the scene.
    const Case cases[] = {
        {true, "6", 6, Scene_Index::H_Player_Match_6},
        {true, "9", 9, Scene_Index::H_Player_Match_9},
        {false, "6", 6, Scene_Index::V_Player_Match_6},
        {false, "Tournament", 6, Scene_Index::V_Player_Match_9},
        {true, "Tournament", 9, Scene_Index::H_Player_Match_9},
    };
    for (const auto& c : cases) {
        data.m_ClientSaveData().isHorizontalMode = c.horizontal;
        data.Room_Type = c.room_type;
        data.Room_MaxMember = c.seats;
        EXPECT_EQ(flow.table_scene_for_room(), c.scene) << c.room_type << " " << c.horizontal;
    }
}

TEST_F(Flow, ReturnToLoginOnlyFromLaterScenes) {
    scenes.load_scene("V_LogIn");
    // On the login scene the call starts no running routine, so it is not a way to reload that
    // scene.
    EXPECT_FALSE(flow.return_to_login().running());
    flow.open_lobby();
    settle();
    EXPECT_EQ(active(), "V_Lobby");
    flow.return_to_login();
    settle();
    EXPECT_EQ(active(), "V_LogIn");
}

TEST_F(Flow, SwitchingLayoutSavesFirstAndLoadsTheLobbyAtOnce) {
    scenes.load_scene("V_Lobby");
    Scene* lobby = flow.switch_layout(Layout::Horizontal);
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->name(), "H_Lobby");
    EXPECT_TRUE(data.m_ClientSaveData().isHorizontalMode);
    auto stored = store.get("ClientSaveData");
    ASSERT_TRUE(stored);
    // Looks in the store and not just in the live record, which proves that the switch saved the
    // new layout.
    EXPECT_NE(stored->find("\"isHorizontalMode\":true"), std::string::npos);
    loop.tick(1.0 / 60);
    EXPECT_EQ(active(), "H_Lobby");
    EXPECT_EQ(scenes.scene_count(), 1u);
}

TEST_F(Flow, MovedRoomReloadsTheSameTable) {
    data.Room_Type = "9";
    data.Room_MaxMember = 9;
    scenes.load_scene("V_Player_Match_9");
    Scene* before = scenes.active_scene();
    Scene* table = flow.reload_table();
    ASSERT_NE(table, nullptr);
    // The name stays the same, so only a different object shows that the table was really loaded
    // again.
    EXPECT_NE(table, before);
    loop.tick(1.0 / 60);
    EXPECT_EQ(active(), "V_Player_Match_9");
}

} // namespace
} // namespace holdem::core
