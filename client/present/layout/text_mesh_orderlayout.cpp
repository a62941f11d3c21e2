/*
 * Each frame while isStart is set, measures the distance from the camera to each live card, sorts
 * the cards by it and writes SortingOrder values onto their sprite layers. RankDistence is rebuilt
 * every time, so it holds only the latest frame's ranking.
 */
#include "client/present/layout/text_mesh_orderlayout.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene.h"
#include "client/present/layout/sorting_order.h"

#include <cmath>

namespace holdem::present {
namespace {

double distance(core::Vec3 a, core::Vec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

void set_order(core::Node& layer, int value) {
    auto* order = layer.get<SortingOrder>();
    // The component is added once and reused in later frames.
    if (!order)
        order = &layer.add<SortingOrder>();
    order->value = value;
}

} // namespace

void TextMeshOrderlayout::awake() {
    if (auto* loop = core::FrameLoop::current())
        m_update = loop->add_update([this] {
            if (isStart && active_and_enabled())
                update();
        });
}

core::Vec3 TextMeshOrderlayout::camera_position() const {
    // An explicitly set camera wins, then the scene's, then one found under this node's root,
    // which covers a node that belongs to no scene.
    if (core::Node* node = camera.get())
        return node->position();
    if (core::Scene* scene = node().scene())
        if (core::Node* main = scene->find("Main Camera"))
            return main->position();
    if (core::Node* main = node().root().find_by_name("Main Camera"))
        return main->position();
    return {};
}

void TextMeshOrderlayout::update() {
    PrevRotationY = node().rotation().y;
    const core::Vec3 eye = camera_position();
    RankDistence.clear();
    // The map sorts by distance, so the loop below meets the nearest card first.
    for (const auto& card : GTransfrom)
        if (core::Node* object = card.get())
            RankDistence.try_emplace(distance(eye, object->position()), card);

    // Three cards get 8, 6 and 4, with third layers at 9, 7 and 5. The step of 2 keeps a card's
    // third layer below the next nearer card's first two.
    int order = 8;
    for (const auto& [gap, card] : RankDistence) {
        core::Node* object = card.get();
        core::Node* layers = object ? object->find("Card UI") : nullptr;
        // A card without layers is skipped before the decrement, so it uses up no order value.
        if (!layers)
            continue;
        const auto children = layers->children();
        for (std::size_t i = 0; i < children.size() && i < 3; ++i)
            set_order(*children[i], i < 2 ? order : order + 1);
        order -= 2;
    }
}

} // namespace holdem::present
