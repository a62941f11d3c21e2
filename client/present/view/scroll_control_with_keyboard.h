#pragma once

#include "client/core/device.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/components/scroll_view.h"

#include <functional>

namespace holdem::present {

// Whether a key is held down now.
using KeyHeld = std::function<bool(core::Key)>;

// Scrolls a scroll view with the arrow keys while they are held (desktop).
class ScrollControlWithKeyboard : public core::Component {
public:
    ScrollControlWithKeyboard(core::Ref<core::ScrollView> scroll, KeyHeld key_held);

    core::Ref<core::ScrollView> scrollRect;
    // Content units moved per frame while a key is held.
    double sensitivity = 1;

    void awake() override;
    // One frame's scrolling; run by the frame loop once awake.
    void Update();

private:
    KeyHeld m_key_held;
    core::Subscription m_update;
};

} // namespace holdem::present
