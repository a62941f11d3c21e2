#pragma once

#include "client/core/device.h"

#include <string>
#include <vector>

namespace holdem::platform {

// The device of a run without a window: the host's network, addresses, language and local time;
// the window's services keep what they were told (screen size, orientation, full screen) and
// the rest is logged. quit() is recorded for the program's main loop to act on.
class HeadlessDevice : public core::Device {
public:
    core::NetworkReachability reachability() const override;
    void set_loopback_network(core::LoopbackNetwork loopback) override { m_loopback = loopback; }
    std::vector<std::string> host_addresses() const override;
    bool key_pressed(core::Key key) const override;
    std::string language() const override;
    std::string format_local_time(std::chrono::system_clock::time_point moment,
                                  std::string_view pattern) const override;

    core::ScreenSize screen_size() const override { return m_screen; }
    void set_screen_size(core::ScreenSize size) { m_screen = size; }
    double dpi() const override { return m_dpi; }
    core::ScreenOrientation screen_orientation() const override { return m_orientation; }
    void set_screen_orientation(core::ScreenOrientation orientation) override;
    void set_auto_rotation(core::AutoRotation allowed) override { m_auto_rotation = allowed; }
    core::DeviceOrientation device_orientation() const override;
    core::FullScreen full_screen() const override { return m_full_screen; }
    void set_full_screen(core::FullScreen mode) override { m_full_screen = mode; }
    void vibrate() override;
    bool window_in_front() const override { return true; }
    void request_attention() override {}
    void open_url(std::string_view url) override;
    void quit() override;
    bool quit_requested() const { return m_quit_requested; }

private:
    core::LoopbackNetwork m_loopback = core::LoopbackNetwork::Ignored;
    core::ScreenSize m_screen{1920, 1080};
    double m_dpi = 96;
    core::ScreenOrientation m_orientation = core::ScreenOrientation::LandscapeLeft;
    core::AutoRotation m_auto_rotation;
    core::FullScreen m_full_screen = core::FullScreen::Windowed;
    bool m_quit_requested = false;
};

} // namespace holdem::platform
