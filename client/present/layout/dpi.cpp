/*
 * Converts a physical drag distance into pixels and stores it in Screen.
 */
#include "client/present/layout/dpi.h"

#include "client/present/layout/screen.h"

namespace holdem::present {

int pixels_for_centimetres(double centimetres, double dpi) {
    // For example, 0.5 cm at 96 dpi is 18.9 and gives 18.
    return static_cast<int>(centimetres * dpi / 2.54);
}

void DPI::SetDragThreshold() {
    Screen& screen = Screen::instance();
    screen.set_drag_threshold(pixels_for_centimetres(dragThresholdCM, screen.dpi()));
}

} // namespace holdem::present
