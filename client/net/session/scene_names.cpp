/*
 * Turns the saved layout choice into the login and lobby scenes, as an index for loading and as a
 * name to compare with the active scene.
 */
#include "client/net/session/scene_names.h"

#include "client/core/session/game_data.h"

namespace holdem::net {
namespace {

// Without save data the answer is false, which selects the V_ scenes.
bool horizontal(const core::GameData& data) {
    return data.clientSaveData && data.clientSaveData->isHorizontalMode;
}

} // namespace

core::Scene_Index login_scene(const core::GameData& data) {
    return horizontal(data) ? core::Scene_Index::H_LogIn : core::Scene_Index::V_LogIn;
}

core::Scene_Index lobby_scene(const core::GameData& data) {
    return horizontal(data) ? core::Scene_Index::H_Lobby : core::Scene_Index::V_Lobby;
}

std::string login_scene_name(const core::GameData& data) {
    return std::string(core::enum_name(login_scene(data)));
}
std::string lobby_scene_name(const core::GameData& data) {
    return std::string(core::enum_name(lobby_scene(data)));
}

bool is_login_scene(std::string_view name) {
    return name == "H_LogIn" || name == "V_LogIn";
}
// Matches any name containing "Lobby", whereas the login test accepts two exact names.
bool is_lobby_scene(std::string_view name) {
    return name.find("Lobby") != std::string_view::npos;
}

} // namespace holdem::net
