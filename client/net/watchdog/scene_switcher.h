#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/session/enums.h"

#include <string>

namespace holdem::net {

// The scene changes the watchdog makes, through the switch every screen uses.
class SceneSwitcher {
public:
    virtual ~SceneSwitcher() = default;

    virtual std::string active_scene_name() const = 0;
    // Ends when the switch has ended (the previous scene has been unloaded).
    virtual core::Sequence LoadSceneAsync(core::Scene_Index scene) = 0;
};

} // namespace holdem::net
