#pragma once

#include "client/account/login/log_in.h"
#include "client/core/session/enums.h"
#include "client/core/startup/init_script.h"
#include "client/lobby/lobby.h"
#include "client/table/controller/holdem_main_script.h"

#include <span>

namespace holdem::core {
class Scene;
class SceneManager;
struct GameData;
} // namespace holdem::core

namespace holdem::app {

// What every screen of the client is given; the runtime fills it once.
struct ScreenServices {
    core::GameData& data;
    core::SceneManager& scenes;
    core::StartupHooks startup;
    core::StartupReport startup_report;
    account::LoginServices login;
    lobby::LobbyServices lobby;
    table::TableServices table;
};

using OpenScreen = void (*)(core::Scene& scene, const ScreenServices& services);

struct ScreenTableRow {
    core::Scene_Index scene;
    OpenScreen open;
};

// Which screens each scene attaches when it starts: one row per scene and screen. A scene
// without a row has no screen yet.
std::span<const ScreenTableRow> screen_table();

// Opens the screens the table lists for the scene.
void open_screens_of(core::Scene& scene, const ScreenServices& services);

} // namespace holdem::app
