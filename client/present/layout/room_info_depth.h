#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

#include <optional>

namespace holdem::present {

// `RoomInfoPerspective`: the room-information element recedes (its depth grows) as it moves up.
class RoomInfoPerspective : public core::Component {
public:
    // The element; this component's node when unset.
    core::NodeRef roomInfoElement;
    std::optional<double> initialYValue;
    std::optional<double> initialZValue;

    void awake() override;
    // One frame's work: remembers y and z the first time, then sets z from the rise since.
    void update();

private:
    core::Subscription m_update;
};

} // namespace holdem::present
