/*
 * Subscribes to scene starts and resizes the given trees from the top down to match the new
 * canvas.
 */
#include "client/present/layout/canvas_fit.h"

#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/core/scene/scene_manager.h"

namespace holdem::present {
namespace {

void stretch_to(core::Node& node, core::Vec2 parent_size) {
    if (node.anchor_min() == core::Vec2{0, 0} && node.anchor_max() == core::Vec2{1, 1})
        node.set_size(parent_size);
    // Children get the size this node has after its own step, so a resized parent passes its new
    // size on, while a node with other anchors passes on its unchanged one.
    for (core::Node* child : node.children())
        stretch_to(*child, node.size());
}

} // namespace

core::Subscription fit_to_each_canvas(core::SceneManager& scenes, std::vector<core::NodeRef> roots) {
    return scenes.on_scene_started([roots = std::move(roots)](core::Scene& scene) {
        const core::Node* canvas = scene.find("Canvas");
        if (!canvas)
            return;
        for (const auto& root : roots)
            if (core::Node* live = root.get())
                stretch_to(*live, canvas->size());
    });
}

} // namespace holdem::present
