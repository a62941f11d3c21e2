/*
 * Stands in for a windowed device by combining queries to the host with a few stored fields.
 * Network, language and time calls go to the system_info functions, while screen size and
 * orientation live in members that influence each other: choosing an orientation may swap the
 * size, and the reported device orientation is worked out from the size alone.
 */
#include "client/platform/device/headless_device.h"

#include "client/platform/device/system_info.h"
#include "common/log.h"

namespace holdem::platform {

core::NetworkReachability HeadlessDevice::reachability() const {
    return network_reachability(m_loopback);
}

std::vector<std::string> HeadlessDevice::host_addresses() const {
    // The namespace is needed: the bare name would find this method and call it without end.
    return platform::host_addresses();
}

bool HeadlessDevice::key_pressed(core::Key) const {
    return false;
}

std::string HeadlessDevice::language() const {
    return device_language();
}

std::string HeadlessDevice::format_local_time(std::chrono::system_clock::time_point moment,
                                              std::string_view pattern) const {
    return platform::format_local_time(moment, pattern, language());
}

void HeadlessDevice::set_screen_orientation(core::ScreenOrientation orientation) {
    m_orientation = orientation;
    // Without a window the screen turns at once.
    const bool portrait = orientation == core::ScreenOrientation::Portrait ||
                          orientation == core::ScreenOrientation::PortraitUpsideDown;
    const bool landscape = orientation == core::ScreenOrientation::LandscapeLeft ||
                           orientation == core::ScreenOrientation::LandscapeRight;
    // The sides are swapped only when they contradict the request: 1920x1080 asked for portrait
    // becomes 1080x1920, and asking again changes nothing. An orientation in neither group leaves
    // the size alone.
    if ((portrait && m_screen.width > m_screen.height) || (landscape && m_screen.height > m_screen.width))
        m_screen = {m_screen.height, m_screen.width};
}

core::DeviceOrientation HeadlessDevice::device_orientation() const {
    // A square screen counts as landscape, and an upside-down portrait is reported as plain
    // portrait.
    return m_screen.height > m_screen.width ? core::DeviceOrientation::Portrait
                                            : core::DeviceOrientation::LandscapeLeft;
}

void HeadlessDevice::vibrate() {
    log_debug("vibrate (no device to vibrate)");
}

void HeadlessDevice::open_url(std::string_view url) {
    log_info("open in browser (headless, not opened): " + std::string(url));
}

void HeadlessDevice::quit() {
    log_info("quit requested");
    // Nothing sets this back, so a request stays in force for the object's life.
    m_quit_requested = true;
}

} // namespace holdem::platform
