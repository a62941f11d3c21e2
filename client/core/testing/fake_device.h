/*
 * Stands in for the platform's device in tests. Public fields hold the answers, which a test sets
 * directly, and the setters and action methods write to fields the test can read back afterwards.
 * Nothing reaches the real screen, browser or process. Only format_local_time computes anything:
 * it shifts the given moment by a fixed offset and leaves the text to format_date_time.
 */
#pragma once

#include "client/core/date_time_format.h"
#include "client/core/device.h"

#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace holdem::core::testing {

// A device whose every answer a test sets, and which records what the client asked of it.
// Local time is UTC plus utc_offset_minutes, so results do not depend on the machine.
class FakeDevice : public Device {
public:
    NetworkReachability reachability_value = NetworkReachability::ViaLocalAreaNetwork;
    // Only records the last request; host_addresses returns its list unfiltered, loopback entry
    // included, whatever is set here.
    LoopbackNetwork loopback_network = LoopbackNetwork::Ignored;
    std::vector<std::string> addresses{"192.168.0.10", "127.0.0.1"};
    // A key counts as pressed for as long as it is in the set; the test has to erase it to release
    // it.
    std::set<Key> keys_down;
    std::string language_tag = "en-US";
    int utc_offset_minutes = 0;
    ScreenSize screen{1920, 1080};
    double dpi_value = 96;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    AutoRotation auto_rotation;
    // Kept apart from orientation: set_screen_orientation does not change how the device is held,
    // so a test can make the two differ.
    DeviceOrientation held = DeviceOrientation::LandscapeLeft;
    FullScreen full_screen_mode = FullScreen::Windowed;
    int vibrations = 0;
    bool in_front = true;
    int attention_requests = 0;
    std::vector<std::string> opened_urls;
    int quits = 0;

    NetworkReachability reachability() const override { return reachability_value; }
    void set_loopback_network(LoopbackNetwork loopback) override { loopback_network = loopback; }
    std::vector<std::string> host_addresses() const override { return addresses; }
    bool key_pressed(Key key) const override { return keys_down.contains(key); }
    std::string language() const override { return language_tag; }
    std::string format_local_time(std::chrono::system_clock::time_point moment,
                                  std::string_view pattern) const override {
        // The offset is added first and the result is then broken down as UTC. With 540 minutes,
        // 20:30 UTC becomes 05:30 on the next day, date and weekday included.
        const auto shifted = moment + std::chrono::minutes(utc_offset_minutes);
        const std::time_t seconds = std::chrono::system_clock::to_time_t(shifted);
        std::tm parts{};
        // The reentrant call fills the local struct instead of a shared static buffer, and it
        // ignores the machine's time zone.
        gmtime_r(&seconds, &parts);
        // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. The weekday
        // is passed on unchanged, with 0 for Sunday.
        LocalDateTime local{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
        // Uses the same language_tag that language() reports, so changing it affects both.
        return format_date_time(local, pattern, language_tag);
    }
    // The size stays as set; changing the orientation does not swap width and height.
    ScreenSize screen_size() const override { return screen; }
    double dpi() const override { return dpi_value; }
    ScreenOrientation screen_orientation() const override { return orientation; }
    void set_screen_orientation(ScreenOrientation value) override { orientation = value; }
    void set_auto_rotation(AutoRotation allowed) override { auto_rotation = allowed; }
    DeviceOrientation device_orientation() const override { return held; }
    FullScreen full_screen() const override { return full_screen_mode; }
    void set_full_screen(FullScreen mode) override { full_screen_mode = mode; }
    void vibrate() override { ++vibrations; }
    bool window_in_front() const override { return in_front; }
    void request_attention() override { ++attention_requests; }
    // Stores its own copy of the text, because the caller's view may not outlive the call.
    void open_url(std::string_view url) override { opened_urls.emplace_back(url); }
    // Only counts, so the test goes on running and can check that quitting was requested.
    void quit() override { ++quits; }
};

} // namespace holdem::core::testing
