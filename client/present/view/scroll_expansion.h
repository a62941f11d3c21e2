#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/components/scroll_view.h"

namespace holdem::present {

// Shows the arrows of a horizontal scroll view only where there is more to see.
class ScrollExpansion : public core::Component {
public:
    ScrollExpansion(core::Ref<core::ScrollView> scroll, core::NodeRef left, core::NodeRef right);

    core::Ref<core::ScrollView> scrollRect;
    core::NodeRef leftArrow;
    core::NodeRef rightArrow;

    // Follows the scroll view's position and hides the left arrow.
    void awake() override;
    // Called when the view is shown.
    void OnEnable();

private:
    void update_arrows(core::Vec2 position);
};

} // namespace holdem::present
