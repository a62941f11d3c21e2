#pragma once

#include "client/core/device.h"
#include "client/platform/device/headless_device.h"

#include <QElapsedTimer>
#include <set>

class QQuickWindow;

namespace holdem::app {

// The device as the window sees it: screen size, DPI, orientation (a desktop window is reshaped
// to portrait or landscape), full screen, keys, browser and quit. Network, language and local
// time come from the host as in a headless run.
// Whether a reshaped window is shrunk to fit the screen it is on (an offscreen screenshot keeps
// the size it was asked for).
enum class WindowFit { FitScreen, KeepSize };

class QtDevice : public core::Device {
public:
    QtDevice(QQuickWindow& window, WindowFit fit);

    // The host's interfaces, read a few times a second rather than in every frame.
    core::NetworkReachability reachability() const override;
    void set_loopback_network(core::LoopbackNetwork loopback) override {
        m_host.set_loopback_network(loopback);
        m_reachability_age.invalidate();
    }
    std::vector<std::string> host_addresses() const override { return m_host.host_addresses(); }
    bool key_pressed(core::Key key) const override { return m_keys.contains(key); }
    std::string language() const override { return m_host.language(); }
    std::string format_local_time(std::chrono::system_clock::time_point moment,
                                  std::string_view pattern) const override {
        return m_host.format_local_time(moment, pattern);
    }

    core::ScreenSize screen_size() const override;
    double dpi() const override;
    core::ScreenOrientation screen_orientation() const override { return m_orientation; }
    void set_screen_orientation(core::ScreenOrientation orientation) override;
    void set_auto_rotation(core::AutoRotation allowed) override { m_auto_rotation = allowed; }
    core::DeviceOrientation device_orientation() const override;
    core::FullScreen full_screen() const override;
    void set_full_screen(core::FullScreen mode) override;
    void vibrate() override {}
    bool window_in_front() const override;
    void request_attention() override;
    void open_url(std::string_view url) override;
    void quit() override;

    // Keys that went down since the last frame; cleared after each frame.
    void key_down(core::Key key) { m_keys.insert(key); }
    void end_frame() { m_keys.clear(); }

private:
    QQuickWindow& m_window;
    WindowFit m_fit;
    platform::HeadlessDevice m_host;
    core::ScreenOrientation m_orientation = core::ScreenOrientation::Portrait;
    core::AutoRotation m_auto_rotation;
    std::set<core::Key> m_keys;
    mutable core::NetworkReachability m_reachability = core::NetworkReachability::NotReachable;
    mutable QElapsedTimer m_reachability_age;
};

} // namespace holdem::app
