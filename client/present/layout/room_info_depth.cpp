/*
 * Runs a per-frame update that ties an element's depth to its height.
 */
#include "client/present/layout/room_info_depth.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"

namespace holdem::present {

void RoomInfoPerspective::awake() {
    if (auto* loop = core::FrameLoop::current())
        m_update = loop->add_update([this] {
            if (active_and_enabled())
                update();
        });
}

void RoomInfoPerspective::update() {
    core::Node* element = roomInfoElement.get();
    if (!element)
        element = &node();
    core::Vec3 position = element->position();
    if (!initialYValue || !initialZValue) {
        initialYValue = position.y;
        initialZValue = position.z;
    }
    // Measured from the remembered start rather than the previous frame, so nothing accumulates:
    // starting at y 10 and z 5, a move to y 14 gives z 9.
    position.z = *initialZValue + (position.y - *initialYValue);
    element->set_position(position);
}

} // namespace holdem::present
