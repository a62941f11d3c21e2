#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"
#include "client/core/session/enums.h"

#include <optional>

namespace holdem::core {
class Node;
}

namespace holdem::present {

struct Placement {
    core::Vec3 position;
    std::optional<core::Vec3> scale; // nothing when the element keeps its scale
};

// `UI_Manager`: places an element at a relative position of the screen, the root canvas or its
// parent, and scales it with that area against the design resolution it was laid out for.
class UI_Manager : public core::Component {
public:
    UI_Manager() = default;
    UI_Manager(const UI_Manager& other);
    std::unique_ptr<core::Component> clone() const override { return std::make_unique<UI_Manager>(*this); }

    bool PreView = false;
    bool Size_Resolution = true;
    core::ScaleXY_Type ScaleXY_Resolution = core::ScaleXY_Type::Default;
    core::Center_Type CenterPosition = core::Center_Type::Center;
    core::Ratio_Type RatioType = core::Ratio_Type::Resolution;
    core::Vec2 Current_Resolution{1920, 1080};
    double Width_Ratio = 0.5;
    double Height_Ratio = 0.5;
    std::optional<core::Vec3> Target_Scale;

    // Placed when first shown; again every frame while PreView is set.
    void awake() override;
    void ReSetting();

    // The placement in a reference area of size (width, height) for an element now at `position`
    // whose target scale is `target_scale`.
    Placement place(core::Vec2 reference, core::Vec3 position, core::Vec3 target_scale) const;

private:
    core::Vec2 reference_size() const;
    bool m_placed = false;
    core::Subscription m_update;
};

} // namespace holdem::present
