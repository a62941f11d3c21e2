#pragma once

#include "client/core/scene/scene.h"

#include <string>

namespace holdem::scenes {

// The scene as the scene writer (node_to_json) stores it, without the node members that hold
// their defaults and with whole numbers written as such, one space per level: the form of the
// hand-written scenes. Reading it back gives the same scene.
std::string compact_scene_text(const core::Scene& scene);

} // namespace holdem::scenes
