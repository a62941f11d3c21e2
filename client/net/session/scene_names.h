#pragma once

#include "client/core/session/enums.h"

#include <string>
#include <string_view>

namespace holdem::core {
struct GameData;
}

namespace holdem::net {

// The scenes of the layout the player chose.
core::Scene_Index login_scene(const core::GameData& data);
core::Scene_Index lobby_scene(const core::GameData& data);
std::string login_scene_name(const core::GameData& data);
std::string lobby_scene_name(const core::GameData& data);

// A login scene of either layout.
bool is_login_scene(std::string_view name);
// A lobby scene of either layout.
bool is_lobby_scene(std::string_view name);

} // namespace holdem::net
