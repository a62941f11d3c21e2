/*
 * Implements the scene switch interface by forwarding to a scene manager that it holds by
 * reference and does not own, so the manager must outlive it.
 */
#pragma once

#include "client/net/watchdog/scene_switcher.h"

namespace holdem::core {
class SceneManager;
}

namespace holdem::net {

// Scene switches through the client's scene manager.
class SceneManagerSwitcher final : public SceneSwitcher {
public:
    explicit SceneManagerSwitcher(core::SceneManager& scenes) : m_scenes(scenes) {}

    std::string active_scene_name() const override;
    core::Sequence LoadSceneAsync(core::Scene_Index scene) override;

private:
    core::SceneManager& m_scenes;
};

} // namespace holdem::net
