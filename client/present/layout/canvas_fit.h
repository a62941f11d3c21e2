#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/ref.h"

#include <vector>

namespace holdem::core {
class SceneManager;
}

namespace holdem::present {

// Fits trees that live outside the scenes (the process-wide layer) to the "Canvas" of each scene
// as it starts: every node anchored to all four sides of its parent takes the parent's size, the
// roots taking the canvas's. A scene without a canvas leaves them as they are.
core::Subscription fit_to_each_canvas(core::SceneManager& scenes, std::vector<core::NodeRef> roots);

} // namespace holdem::present
