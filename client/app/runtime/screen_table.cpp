/*
 * Maps scenes to the functions that open their screens. Small adapters give all openers one
 * signature and pick from the services the part each screen needs. When a scene starts, its name
 * is compared with every row, and each match is opened in table order.
 */
#include "client/app/runtime/screen_table.h"

#include "client/core/scene/scene.h"
#include "client/lobby/loading_tip.h"
#include "client/present/assets/asset_bundle_loader.h"

#include <array>

namespace holdem::app {
namespace {

void open_startup(core::Scene& scene, const ScreenServices& services) {
    core::open_startup_screen(scene, services.data, services.scenes, services.startup,
                              services.startup_report);
}

// Belongs to the start-up scene but draws its loop, random source and translation from the lobby's
// services, so those must be filled before the first scene opens.
void open_loading_tip(core::Scene& scene, const ScreenServices& services) {
    const auto& lobby = services.lobby;
    lobby::open_loading_tip(scene, lobby.screen.loop, lobby.assets.random(), lobby.translate);
}

void open_login(core::Scene& scene, const ScreenServices& services) {
    account::open_login_screen(scene, services.login);
}

void open_lobby(core::Scene& scene, const ScreenServices& services) {
    lobby::open_lobby_screen(scene, services.lobby);
}

void open_table(core::Scene& scene, const ScreenServices& services) {
    table::open_table_screen(scene, services.table);
}

// Row order is opening order within a scene: InitScene opens the start-up screen, then the loading
// tip. Scenes that share a screen each need their own row.
constexpr std::array rows{
    ScreenTableRow{core::Scene_Index::InitScene, open_startup},
    ScreenTableRow{core::Scene_Index::InitScene, open_loading_tip},
    ScreenTableRow{core::Scene_Index::H_LogIn, open_login},
    ScreenTableRow{core::Scene_Index::V_LogIn, open_login},
    ScreenTableRow{core::Scene_Index::H_Lobby, open_lobby},
    ScreenTableRow{core::Scene_Index::V_Lobby, open_lobby},
    ScreenTableRow{core::Scene_Index::H_Player_Match_6, open_table},
    ScreenTableRow{core::Scene_Index::H_Player_Match_9, open_table},
    ScreenTableRow{core::Scene_Index::V_Player_Match_6, open_table},
    ScreenTableRow{core::Scene_Index::V_Player_Match_9, open_table},
};

} // namespace

// The rows have static storage, so the span stays valid for the whole run.
std::span<const ScreenTableRow> screen_table() {
    return rows;
}

// There is no early exit, because a scene may have several rows; a scene with none opens nothing.
void open_screens_of(core::Scene& scene, const ScreenServices& services) {
    for (const auto& row : rows)
        if (scene.name() == core::enum_name(row.scene))
            row.open(scene, services);
}

} // namespace holdem::app
