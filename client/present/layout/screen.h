#pragma once

#include "client/core/device.h"
#include "client/core/singleton.h"

namespace holdem::present {

// The device's screen as the layout code reads it, and the drag threshold the input code
// honours. The front end sets the device at start-up; without one the screen is 1920 x 1080 at
// 96 dots per inch.
class Screen : public core::Singleton<Screen> {
public:
    void set_device(core::Device* device) { m_device = device; }
    core::Device* device() const { return m_device; }

    core::ScreenSize size() const;
    double dpi() const;

    // Pixels a press must travel before it counts as a drag.
    int drag_threshold() const { return m_drag_threshold; }
    void set_drag_threshold(int pixels) { m_drag_threshold = pixels; }

private:
    core::Device* m_device = nullptr;
    int m_drag_threshold = 10;
};

} // namespace holdem::present
