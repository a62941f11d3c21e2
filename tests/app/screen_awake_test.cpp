#include "client/app/qt/screen_awake.h"
#include "common/log.h"
#include "tests/app/gui_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace holdem::app {
namespace {

// A desktop without a screen saver service (or a build without D-Bus) still runs the game.
TEST(ScreenAwake, WithoutAServiceTheProgramGoesOnAndSaysSoOnce) {
    testing::gui_app();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/holdem-test-bus");
    std::vector<std::string> lines;
    set_log_sink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    {
        ScreenAwake awake;
        EXPECT_FALSE(awake.holding());
    }
    set_log_sink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("The screen may sleep while the game runs")) << lines[0];
}

} // namespace
} // namespace holdem::app
