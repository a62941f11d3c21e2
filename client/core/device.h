#pragma once

#include "client/core/frame/subscription.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Whether a loopback interface alone counts as network: it does for a client whose servers are all
// on this machine.
enum class LoopbackNetwork { Ignored, Counted };

// Screen orientation values as the layout code uses them.
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

// How the device is held.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// Orientations auto-rotation may turn to.
struct AutoRotation {
    bool portrait = false;
    bool portrait_upside_down = false;
    bool landscape_left = true;
    bool landscape_right = true;
};

enum class FullScreen { Windowed, FullScreen };

enum class Key {
    Escape,
    Return,
    Tab,
    Backspace,
    Space,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    PageUp,
    PageDown,
    Home,
    End,
    // The table's action keys.
    F,
    C,
    R,
};

enum class AppLifecycle { Paused, Resumed, FocusGained, FocusLost };

struct ScreenSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The device services the core uses. Implemented in client/platform (no window needed) and
// client/app (the window's), faked in tests (client/core/testing/fake_device.h).
class Device {
public:
    virtual ~Device() = default;

    virtual NetworkReachability reachability() const = 0;
    virtual void set_loopback_network(LoopbackNetwork loopback) = 0;
    // The host's own IPv4 addresses as dotted text, loopback last, in a stable order. No name
    // look-up; empty when there is none. Never throws.
    virtual std::vector<std::string> host_addresses() const = 0;
    // A key that went down during this frame.
    virtual bool key_pressed(Key key) const = 0;
    // The interface language as a locale tag ("en-US", "ko-KR", "zh-CN").
    virtual std::string language() const = 0;
    // The moment in the device's local time zone, formatted with the pattern of
    // client/core/date_time_format.h and the day names of the device's language.
    virtual std::string format_local_time(std::chrono::system_clock::time_point moment,
                                          std::string_view pattern) const = 0;

    virtual ScreenSize screen_size() const = 0;
    virtual double dpi() const = 0;
    virtual ScreenOrientation screen_orientation() const = 0;
    virtual void set_screen_orientation(ScreenOrientation orientation) = 0;
    virtual void set_auto_rotation(AutoRotation allowed) = 0;
    virtual DeviceOrientation device_orientation() const = 0;
    virtual FullScreen full_screen() const = 0;
    virtual void set_full_screen(FullScreen mode) = 0;
    virtual void vibrate() = 0;
    // Whether the client's window is the one in front (has the focus); a run without a window
    // always is, so nothing asks it for attention.
    virtual bool window_in_front() const = 0;
    // Asks for the person's attention (a flashing task bar entry) until the window comes to the
    // front; nothing where there is no window.
    virtual void request_attention() = 0;
    virtual void open_url(std::string_view url) = 0;
    virtual void quit() = 0;

    // Pause, resume and focus notifications, raised by the front end on the frame thread.
    Subscription on_lifecycle(std::function<void(AppLifecycle)> handler);
    void notify_lifecycle(AppLifecycle event);

private:
    struct Handler {
        std::function<void(AppLifecycle)> run;
    };
    std::vector<std::shared_ptr<Handler>> m_lifecycle_handlers;
};

} // namespace holdem::core
