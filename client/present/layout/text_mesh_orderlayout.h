#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/ref.h"

#include <map>
#include <vector>

namespace holdem::present {

// `TextMeshOrderlayout`: keeps the nearest card of a fanned hand drawn on top. Each frame once
// started, the first two sprite layers under each card's "Card UI" child get an order value and
// the third the value + 1, walking the cards from nearest to the camera to farthest with the
// value starting at 8 and dropping by 2.
class TextMeshOrderlayout : public core::Component {
public:
    std::vector<core::NodeRef> GTransfrom;
    // One card per distance: two cards at the same distance keep the first one listed.
    std::map<double, core::NodeRef> RankDistence;
    double PrevRotationY = -20;
    bool isStart = false;
    // The main camera; the root named "Main Camera" of this scene when unset.
    core::NodeRef camera;

    void awake() override;
    void update();

private:
    core::Vec3 camera_position() const;
    core::Subscription m_update;
};

} // namespace holdem::present
