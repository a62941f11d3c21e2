#pragma once

#include "client/net/watchdog/scene_switcher.h"

namespace holdem::core {
class SceneManager;
}

namespace holdem::app {

// The realtime session's and the watchdog's view of scene changes: the scene manager's active
// scene and the switch every screen uses.
class SceneManagerSwitcher final : public net::SceneSwitcher {
public:
    explicit SceneManagerSwitcher(core::SceneManager& scenes) : m_scenes(scenes) {}

    std::string active_scene_name() const override;
    core::Sequence LoadSceneAsync(core::Scene_Index scene) override;

private:
    core::SceneManager& m_scenes;
};

} // namespace holdem::app
