/*
 * Applies the chosen layout to the device through its orientation settings.
 */
#include "client/present/layout/resolution_controller.h"

#include "client/core/device.h"

namespace holdem::present {

void ResolutionController::SetOriantation(core::Device& device, LayoutMode layout) {
    if (layout == LayoutMode::Vertical) {
        device.set_screen_orientation(core::ScreenOrientation::Portrait);
        return;
    }
    // The held side is read first, so the screen goes straight to the matching landscape.
    const bool held_right = device.device_orientation() == core::DeviceOrientation::LandscapeRight;
    device.set_screen_orientation(held_right ? core::ScreenOrientation::LandscapeRight
                                             : core::ScreenOrientation::LandscapeLeft);
    // The permitted sides are set before auto-rotation is switched on, so portrait is already
    // excluded when the device starts turning by itself.
    device.set_auto_rotation(core::AutoRotation{
        .portrait = false, .portrait_upside_down = false, .landscape_left = true, .landscape_right = true});
    device.set_screen_orientation(core::ScreenOrientation::AutoRotation);
}

} // namespace holdem::present
