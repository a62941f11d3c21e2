/*
 * Turns the saved layout and the current room into a scene name and asks the scene manager for
 * that scene. Login, lobby and table go through open, which returns a handle to a stepwise switch,
 * while switch_layout and reload_table load at once and return the scene. The layout is read from
 * the save data on each call, so a change takes effect at the next one.
 */
#include "client/core/startup/scene_flow.h"

#include "client/core/scene/scene_manager.h"
#include "client/core/session/game_data.h"

namespace holdem::core {

SceneFlow::SceneFlow(GameData& data, SceneManager& scenes) : m_data(data), m_scenes(scenes) {}

Layout SceneFlow::layout() const {
    return m_data.m_ClientSaveData().isHorizontalMode ? Layout::Horizontal : Layout::Vertical;
}

Scene_Index SceneFlow::table_scene_for_room() const {
    // A tournament counts as nine seats whatever Room_MaxMember says: "Tournament" with 6 members
    // still gets the 9-seat scene.
    const bool nine = m_data.Room_Type == "Tournament" || m_data.Room_MaxMember == 9;
    return table_scene(layout(), nine ? 9 : 6);
}

SequenceHandle SceneFlow::open(Scene_Index scene) {
    return m_scenes.switch_scene(std::string(enum_name(scene)));
}

SequenceHandle SceneFlow::open_login() {
    return open(login_scene(layout()));
}

SequenceHandle SceneFlow::open_lobby() {
    return open(lobby_scene(layout()));
}

SequenceHandle SceneFlow::open_table() {
    return open(table_scene_for_room());
}

SequenceHandle SceneFlow::return_to_login() {
    if (Scene* active = m_scenes.active_scene()) {
        auto current = enum_from_name<Scene_Index>(active->name());
        // Repeated requests therefore do not restart a login that is already showing or about to
        // open.
        if (current == Scene_Index::InitScene || current == Scene_Index::H_LogIn ||
            current == Scene_Index::V_LogIn)
            return {};
    }
    return open_login();
}

Scene* SceneFlow::switch_layout(Layout new_layout) {
    // Stored and saved before the load, so code in the new lobby that reads the setting finds the
    // new layout.
    m_data.m_ClientSaveData().isHorizontalMode = new_layout == Layout::Horizontal;
    m_data.Game_Info_Save();
    return m_scenes.load_scene(enum_name(lobby_scene(new_layout)), SceneLoadMode::Single);
}

Scene* SceneFlow::reload_table() {
    return m_scenes.load_scene(enum_name(table_scene_for_room()), SceneLoadMode::Single);
}

} // namespace holdem::core
