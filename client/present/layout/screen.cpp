/*
 * Answers screen queries from the device, or with fixed defaults when none is set.
 */
#include "client/present/layout/screen.h"

namespace holdem::present {

core::ScreenSize Screen::size() const {
    return m_device ? m_device->screen_size() : core::ScreenSize{1920, 1080};
}

double Screen::dpi() const {
    return m_device ? m_device->dpi() : 96.0;
}

} // namespace holdem::present
