#include "client/core/date_time_format.h"
#include "client/core/testing/fake_device.h"
#include "client/platform/device/headless_device.h"
#include "client/platform/device/system_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace holdem {
namespace {

TEST(DateTimeFormat, PatternsAndDayNamesPerLanguage) {
    // Tuesday 5 March 2024, 14:30:07.
    const core::LocalDateTime moment{2024, 3, 5, 2, 14, 30, 7};
    struct Case {
        const char* pattern;
        const char* locale;
        const char* expected;
    };
    for (const Case& c : {
             Case{"MM", "ko-KR", "03"},
             Case{"dd(ddd)HH:mm", "ko-KR", "05(화)14:30"},
             Case{"dd(ddd)HH:mm", "en-US", "05(Tue)14:30"},
             Case{"dd(ddd)HH:mm", "zh-CN", "05(周二)14:30"},
             Case{"dddd", "ko-KR", "화요일"},
             Case{"dddd", "de-DE", "Tuesday"},
             Case{"yyyy-MM-dd HH:mm:ss", "en-US", "2024-03-05 14:30:07"},
             Case{"yy/M/d h:m tt", "en-US", "24/3/5 2:30 PM"},
             Case{"'MM' MM", "en-US", "MM 03"},
         })
        EXPECT_EQ(core::format_date_time(moment, c.pattern, c.locale), c.expected)
            << c.pattern << " " << c.locale;
}

TEST(FakeDevice, FormatsInItsOwnTimeZone) {
    core::testing::FakeDevice device;
    device.language_tag = "ko-KR";
    device.utc_offset_minutes = 9 * 60;
    // 2024-03-05 05:30 UTC is 14:30 in Seoul.
    const auto moment = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{5} +
                        std::chrono::minutes{30};
    EXPECT_EQ(device.format_local_time(moment, "MM/dd(ddd)HH:mm"), "03/05(화)14:30");
}

TEST(SystemInfo, LocaleTags) {
    EXPECT_EQ(platform::locale_tag("ko_KR.UTF-8"), "ko-KR");
    EXPECT_EQ(platform::locale_tag("zh_CN.GB2312"), "zh-CN");
    EXPECT_EQ(platform::locale_tag("de_DE@euro"), "de-DE");
    EXPECT_EQ(platform::locale_tag("C"), "en-US");
    EXPECT_EQ(platform::locale_tag("POSIX"), "en-US");
    EXPECT_EQ(platform::locale_tag(""), "en-US");
}

TEST(SystemInfo, HostAddressesAreDottedIpv4WithLoopbackLast) {
    const auto addresses = platform::host_addresses();
    for (const auto& address : addresses)
        EXPECT_EQ(std::count(address.begin(), address.end(), '.'), 3) << address;
    const auto loopback = std::find(addresses.begin(), addresses.end(), "127.0.0.1");
    if (loopback != addresses.end()) {
        EXPECT_TRUE(std::all_of(loopback, addresses.end(),
                                [](const std::string& a) { return a.starts_with("127."); }));
    }
    EXPECT_EQ(platform::host_addresses(), addresses) << "stable order";
}

TEST(HeadlessDevice, OrientationTurnsTheScreenAndQuitIsRecorded) {
    platform::HeadlessDevice device;
    device.set_screen_size({1920, 1080});
    device.set_screen_orientation(core::ScreenOrientation::Portrait);
    EXPECT_EQ(device.screen_size(), (core::ScreenSize{1080, 1920}));
    EXPECT_EQ(device.device_orientation(), core::DeviceOrientation::Portrait);
    device.set_screen_orientation(core::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(device.screen_size(), (core::ScreenSize{1920, 1080}));
    EXPECT_FALSE(device.quit_requested());
    device.quit();
    EXPECT_TRUE(device.quit_requested());
}

TEST(Device, LifecycleHandlersRunUntilUnsubscribed) {
    core::testing::FakeDevice device;
    std::vector<core::AppLifecycle> seen;
    auto subscription = device.on_lifecycle([&](core::AppLifecycle event) { seen.push_back(event); });
    device.notify_lifecycle(core::AppLifecycle::Paused);
    subscription.reset();
    device.notify_lifecycle(core::AppLifecycle::Resumed);
    EXPECT_EQ(seen, std::vector<core::AppLifecycle>{core::AppLifecycle::Paused});
}

} // namespace
} // namespace holdem
