/*
 * Answers from the scene manager: with no active scene the name is an empty string, and a switch
 * names its target by the enum's text.
 */
#include "client/net/watchdog/scene_manager_switcher.h"

#include "client/core/scene/scene_manager.h"

namespace holdem::net {

std::string SceneManagerSwitcher::active_scene_name() const {
    const core::Scene* active = m_scenes.active_scene();
    return active ? active->name() : std::string{};
}

core::Sequence SceneManagerSwitcher::LoadSceneAsync(core::Scene_Index scene) {
    return m_scenes.switch_scene_steps(std::string(core::enum_name(scene)));
}

} // namespace holdem::net
