#pragma once

#include "client/core/frame/subscription.h"

#include <functional>

namespace holdem::core {
class SceneManager;
struct GameData;
} // namespace holdem::core

namespace holdem::net {
class DualLoginCheck;
}

namespace holdem::app {

// The lobby's opening step until the lobby screen exists: starts the duplicate-login watchdog,
// turns the busy indicator off and shows the player's nickname and money.
core::Subscription attach_lobby_shell(core::SceneManager& scenes, core::GameData& data,
                                      net::DualLoginCheck& watchdog, std::function<void(bool)> set_busy);

} // namespace holdem::app
