/*
 * Computes an element's position and scale from a reference area and applies them to its node.
 * awake hooks into the frame loop, ReSetting gathers the inputs, and place does the arithmetic
 * without changing any state.
 */
#include "client/present/layout/ui_manager.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"
#include "client/present/layout/screen.h"

#include <cmath>

namespace holdem::present {

// m_placed and m_update are left out on purpose: the update callback captures its own object, so a
// copy must subscribe and be placed itself. Target_Scale is copied, so a copy of an already scaled
// element still works from the unscaled value.
UI_Manager::UI_Manager(const UI_Manager& other)
    : core::Component(other), PreView(other.PreView), Size_Resolution(other.Size_Resolution),
      ScaleXY_Resolution(other.ScaleXY_Resolution), CenterPosition(other.CenterPosition),
      RatioType(other.RatioType), Current_Resolution(other.Current_Resolution),
      Width_Ratio(other.Width_Ratio), Height_Ratio(other.Height_Ratio), Target_Scale(other.Target_Scale) {}

Placement UI_Manager::place(core::Vec2 reference, core::Vec3 position, core::Vec3 target_scale) const {
    const double w = reference.x;
    const double h = reference.y;
    // Ratios run from the lower edge while positions are relative to the centre: at width 1920, a
    // ratio of 0.25 gives 480 - 960 = -480, and 0.5 gives 0. The depth is kept.
    Placement placement{{w * Width_Ratio - w / 2, h * Height_Ratio - h / 2, position.z}, std::nullopt};
    if (!Size_Resolution)
        return placement;
    double sx = w / Current_Resolution.x;
    double sy = h / Current_Resolution.y;
    switch (ScaleXY_Resolution) {
    case core::ScaleXY_Type::X_Standard: {
        // Half the design height's difference between the two scales. A 1920 x 1200 area against
        // 1920 x 1080 gives scales 1 and 1.11, so d is 60: Up moves y down by 60, Center leaves
        // it, and any other value moves it up.
        const double d = std::abs(sy - sx) * Current_Resolution.y * 0.5;
        if (CenterPosition == core::Center_Type::Up)
            placement.position.y -= d;
        else if (CenterPosition != core::Center_Type::Center)
            placement.position.y += d;
        sy = sx;
        break;
    }
    case core::ScaleXY_Type::Y_Standard: {
        // The same correction along x, with Left in the role of Up.
        const double d = std::abs(sx - sy) * Current_Resolution.x * 0.5;
        if (CenterPosition == core::Center_Type::Left)
            placement.position.x -= d;
        else if (CenterPosition != core::Center_Type::Center)
            placement.position.x += d;
        sx = sy;
        break;
    }
    case core::ScaleXY_Type::Default:
        break;
    }
    placement.scale = core::Vec3{sx * target_scale.x, sy * target_scale.y, 1};
    return placement;
}

core::Vec2 UI_Manager::reference_size() const {
    switch (RatioType) {
    case core::Ratio_Type::Root:
        return node().root().size();
    case core::Ratio_Type::Parent:
        // A node without a parent is measured against its own size.
        return node().parent() ? node().parent()->size() : node().size();
    case core::Ratio_Type::Resolution:
        break;
    }
    const core::ScreenSize screen = Screen::instance().size();
    return {static_cast<double>(screen.width), static_cast<double>(screen.height)};
}

void UI_Manager::ReSetting() {
    core::Node& element = node();
    // Captured before the first scaling and reused after that; otherwise each PreView frame would
    // multiply the already scaled value again.
    if (Size_Resolution && !Target_Scale)
        Target_Scale = element.scale();
    const Placement placement =
        place(reference_size(), element.position(), Target_Scale.value_or(element.scale()));
    element.set_position(placement.position);
    if (placement.scale)
        element.set_scale(*placement.scale);
}

void UI_Manager::awake() {
    auto* loop = core::FrameLoop::current();
    // Without a frame loop there is no later frame to wait for, so the element is placed at once.
    if (!loop) {
        ReSetting();
        return;
    }
    // The first frame the element is shown: its parent and root are in place by then.
    m_update = loop->add_update([this] {
        // The subscription stays active after placement; m_placed turns later frames into no-ops
        // unless PreView is set.
        if (!active_and_enabled() || (m_placed && !PreView))
            return;
        ReSetting();
        m_placed = true;
    });
}

} // namespace holdem::present
