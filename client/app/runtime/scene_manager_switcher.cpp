/*
 * Reports the active scene's name, or an empty string when no scene is active, and forwards scene
 * changes to the shared CustomFunction switch.
 */
#include "client/app/runtime/scene_manager_switcher.h"

#include "client/core/scene/scene_manager.h"
#include "client/core/util/custom_function.h"

namespace holdem::app {

std::string SceneManagerSwitcher::active_scene_name() const {
    const core::Scene* active = m_scenes.active_scene();
    return active ? active->name() : std::string();
}

core::Sequence SceneManagerSwitcher::LoadSceneAsync(core::Scene_Index scene) {
    return core::CustomFunction::LoadSceneAsync(scene);
}

} // namespace holdem::app
