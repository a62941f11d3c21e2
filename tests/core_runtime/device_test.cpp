/*
 * Checks date formatting, locale tags, network reachability and the two test devices. Most of it
 * is table-driven on made-up input: interface() and with() build address lists, and the
 * parameterised suite passes them to reachability_of(). Two SystemInfo tests read the real machine
 * instead, through interface_addresses(), network_reachability() and host_addresses(), so they
 * assert only what does not depend on its particular setup. The device tests drive a local device
 * object and read back its state or the events it sent.
 */
#include "client/core/date_time_format.h"
#include "client/core/testing/fake_device.h"
#include "client/platform/device/headless_device.h"
#include "client/platform/device/system_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace holdem {
namespace {

// The fourth number of the moment is the weekday, with 2 for Tuesday; the formatter gets it
// ready-made next to the date.
TEST(DateTimeFormat, PatternsAndDayNamesPerLanguage) {
    // Tuesday 5 March 2024, 14:30:07.
    const core::LocalDateTime moment{2024, 3, 5, 2, 14, 30, 7};
    struct Case {
        const char* pattern;
        const char* locale;
        const char* expected;
    };
    // Doubled letters pad with a zero and single ones do not, so the hour 14 is "14" for HH and
    // "2" with PM for h. A language without its own day names, here de-DE, gets the English ones,
    // and text in single quotes is copied without being read as a pattern.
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

// The offset is in minutes, 540 for nine hours, and is added to the UTC moment: 05:30 + 9:00 =
// 14:30. Setting it on the device keeps the result independent of the time zone of the test
// machine.
TEST(FakeDevice, FormatsInItsOwnTimeZone) {
    core::testing::FakeDevice device;
    device.language_tag = "ko-KR";
    device.utc_offset_minutes = 9 * 60;
    // 2024-03-05 05:30 UTC is 14:30 in Seoul.
    const auto moment = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{5} +
                        std::chrono::minutes{30};
    EXPECT_EQ(device.format_local_time(moment, "MM/dd(ddd)HH:mm"), "03/05(화)14:30");
}

// The encoding after the dot and the modifier after @ are dropped, and the underscore becomes a
// hyphen. "C", "POSIX" and an empty name carry no language, so they fall back to en-US.
TEST(SystemInfo, LocaleTags) {
    EXPECT_EQ(platform::locale_tag("ko_KR.UTF-8"), "ko-KR");
    EXPECT_EQ(platform::locale_tag("zh_CN.GB2312"), "zh-CN");
    EXPECT_EQ(platform::locale_tag("de_DE@euro"), "de-DE");
    EXPECT_EQ(platform::locale_tag("C"), "en-US");
    EXPECT_EQ(platform::locale_tag("POSIX"), "en-US");
    EXPECT_EQ(platform::locale_tag(""), "en-US");
}

// One row of the reachability table. The name doubles as the test name suffix, so it must be
// unique and made of letters, digits or underscores.
struct ReachabilityCase {
    const char* name;
    std::vector<platform::InterfaceAddress> addresses;
    core::LoopbackNetwork loopback;
    core::NetworkReachability expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReachabilityCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds an address that is up and running, as the cases mostly need; with() turns those flags
// off. The loopback flag follows from the name "lo" and the link-local flag from the text prefix,
// so a new constant gets both by its spelling.
platform::InterfaceAddress interface(const char* name, platform::AddressFamily family, const char* text) {
    platform::InterfaceAddress address{name, family, text};
    address.up = true;
    address.running = true;
    // The string_view makes this compare characters; == on two char pointers would compare
    // addresses.
    address.loopback = std::string_view(name) == "lo";
    address.link_local = std::string_view(text).starts_with("fe80:");
    return address;
}

const auto lo4 = interface("lo", platform::AddressFamily::IPv4, "127.0.0.1");
const auto lo6 = interface("lo", platform::AddressFamily::IPv6, "::1");
const auto eth4 = interface("eth0", platform::AddressFamily::IPv4, "192.0.2.2");
const auto eth6 = interface("eth0", platform::AddressFamily::IPv6, "2001:db8::2");
const auto eth6_link = interface("eth0", platform::AddressFamily::IPv6, "fe80::1");
// This has the same flags as eth4, so only the interface name and the address text are left to
// tell a mobile link from a LAN.
const auto wwan4 = interface("wwan0", platform::AddressFamily::IPv4, "10.64.0.2");

// Takes the address by value, so the shared constants above keep their flags for the other cases.
platform::InterfaceAddress with(platform::InterfaceAddress address, bool up, bool running) {
    address.up = up;
    address.running = running;
    return address;
}

// The fixture holds no state and exists to carry the parameter type.
class Reachability : public ::testing::TestWithParam<ReachabilityCase> {};

TEST_P(Reachability, FromTheInterfaces) {
    EXPECT_EQ(platform::reachability_of(GetParam().addresses, GetParam().loopback), GetParam().expected);
}

using core::LoopbackNetwork;
using core::NetworkReachability;

// Together the rows fix a precedence: a usable LAN address wins, then a mobile one, then loopback
// if it is counted. Usable means up, running and not link-local. LanWinsOverMobile lists the
// mobile address first, so taking the first match would fail, and MobileOnly counts loopback to
// show that it does not hide the mobile link.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, Reachability,
    ::testing::Values(
        ReachabilityCase{
            "LoopbackOnlyIgnored", {lo4, lo6}, LoopbackNetwork::Ignored, NetworkReachability::NotReachable},
        // A machine with nothing but loopback, talking to servers on loopback.
        ReachabilityCase{"LoopbackOnlyCounted",
                         {lo4, lo6},
                         LoopbackNetwork::Counted,
                         NetworkReachability::ViaLocalAreaNetwork},
        ReachabilityCase{"LoopbackIpv6OnlyCounted",
                         {lo6},
                         LoopbackNetwork::Counted,
                         NetworkReachability::ViaLocalAreaNetwork},
        ReachabilityCase{"LoopbackDownCounted",
                         {with(lo4, false, false)},
                         LoopbackNetwork::Counted,
                         NetworkReachability::NotReachable},
        ReachabilityCase{
            "Ipv4Lan", {lo4, eth4}, LoopbackNetwork::Ignored, NetworkReachability::ViaLocalAreaNetwork},
        ReachabilityCase{"Ipv6OnlyLan",
                         {lo4, lo6, eth6},
                         LoopbackNetwork::Ignored,
                         NetworkReachability::ViaLocalAreaNetwork},
        // Every IPv6 interface has a link-local address, cable or not.
        ReachabilityCase{"Ipv6LinkLocalOnly",
                         {lo4, eth6_link},
                         LoopbackNetwork::Ignored,
                         NetworkReachability::NotReachable},
        ReachabilityCase{"InterfaceNotRunning",
                         {with(eth4, true, false), with(eth6, true, false)},
                         LoopbackNetwork::Ignored,
                         NetworkReachability::NotReachable},
        ReachabilityCase{"InterfaceDown",
                         {with(eth4, false, false)},
                         LoopbackNetwork::Ignored,
                         NetworkReachability::NotReachable},
        ReachabilityCase{
            "MobileOnly", {lo4, wwan4}, LoopbackNetwork::Counted, NetworkReachability::ViaCarrierDataNetwork},
        ReachabilityCase{"LanWinsOverMobile",
                         {wwan4, eth4},
                         LoopbackNetwork::Ignored,
                         NetworkReachability::ViaLocalAreaNetwork},
        ReachabilityCase{"NoInterfaces", {}, LoopbackNetwork::Counted, NetworkReachability::NotReachable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemInfo, InterfaceAddressesIncludeBothLoopbacks) {
    // Every test machine has loopback up; IPv6 may be switched off in the kernel.
    const auto addresses = platform::interface_addresses();
    // Both the text and the flag must match, so this also checks that the loopback flag is filled
    // in from the system.
    const auto has = [&addresses](const char* text) {
        return std::any_of(addresses.begin(), addresses.end(), [text](const platform::InterfaceAddress& a) {
            return a.text == text && a.loopback;
        });
    };
    EXPECT_TRUE(has("127.0.0.1"));
    const bool has_ipv6 = std::any_of(addresses.begin(), addresses.end(), [](const auto& a) {
        return a.family == platform::AddressFamily::IPv6;
    });
    // ::1 is required only when the machine reports some IPv6 address, which keeps the test
    // passing where IPv6 is off.
    if (has_ipv6) {
        EXPECT_TRUE(has("::1"));
    }
    // Counting loopback lets this hold on a machine with no outside network.
    EXPECT_EQ(platform::network_reachability(LoopbackNetwork::Counted),
              NetworkReachability::ViaLocalAreaNetwork);
}

TEST(SystemInfo, HostAddressesAreDottedIpv4WithLoopbackLast) {
    const auto addresses = platform::host_addresses();
    // Three dots are enough to rule out IPv6 text, which is written with colons.
    for (const auto& address : addresses)
        EXPECT_EQ(std::count(address.begin(), address.end(), '.'), 3) << address;
    const auto loopback = std::find(addresses.begin(), addresses.end(), "127.0.0.1");
    if (loopback != addresses.end()) {
        EXPECT_TRUE(std::all_of(loopback, addresses.end(),
                                [](const std::string& a) { return a.starts_with("127."); }));
    }
    // A second call must return the same order, so callers can rely on the position of an entry.
    EXPECT_EQ(platform::host_addresses(), addresses) << "stable order";
}

// Portrait swaps 1920x1080 to 1080x1920 and landscape swaps it back, so the size always follows
// the current orientation. quit() sets a flag and returns, which lets the test go on and read it.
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

// The subscription object keeps the handler attached. After reset() the Resumed event reaches
// nobody, so Paused stays the single entry.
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
