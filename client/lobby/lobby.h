#pragma once

#include "client/core/scene/ref.h"
#include "client/core/screen/screen.h"

#include <functional>

namespace holdem::core {
class Image;
class Label;
class Scene;
struct GameData;
} // namespace holdem::core

namespace holdem::net {
class DualLoginCheck;
}

namespace holdem::present {
class AssetBundleLoader;
}

namespace holdem::lobby {

// What the lobby screen uses; app start-up fills it.
struct LobbyServices {
    core::ScreenContext screen;
    core::GameData& data;
    net::DualLoginCheck& watchdog;
    present::AssetBundleLoader& assets;
    std::function<void(bool shown)> set_busy;
};

// The lobby screen's controller. So far its opening step only: it starts the duplicate-login
// watchdog, turns the busy indicator off and shows the player's nickname, money and character.
class Lobby : public core::Screen {
public:
    explicit Lobby(LobbyServices services);

private:
    void bind(core::ViewBinder& views) override;
    void opened() override;
    void show_portrait();

    LobbyServices m_services;
    core::Ref<core::Label> User_Name;
    core::Ref<core::Label> User_Money;
    core::Ref<core::Image> m_portrait;
};

// Puts a `Lobby` on a lobby scene as it starts.
Lobby& open_lobby_screen(core::Scene& scene, LobbyServices services);

} // namespace holdem::lobby
