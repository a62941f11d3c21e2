#include "client/core/startup/developer_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace holdem::core {
namespace {

TEST(DeveloperLog, WritesLevelsAtOrAboveTheMinimumToTheFile) {
    auto file = std::filesystem::path(HOLDEM_BINARY_DIR) / "test-logs" / "developer.log";
    std::filesystem::remove(file);
    ASSERT_TRUE(install_developer_log(file, LogLevel::Info, LogEcho::Silent));
    log_debug("hidden");
    log_info("Send : Ready");
    log_error("PHP CallBack Erorr");
    set_log_sink([](LogLevel level, std::string_view line) {
        std::cerr << '[' << log_level_name(level) << "] " << line << '\n';
    });

    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[info] Send : Ready\n[error] PHP CallBack Erorr\n");
}

TEST(DeveloperLog, LevelNames) {
    EXPECT_EQ(log_level_from_name("debug"), LogLevel::Debug);
    EXPECT_EQ(log_level_from_name("warning"), LogLevel::Warning);
    EXPECT_EQ(log_level_from_name("error"), LogLevel::Error);
    EXPECT_EQ(log_level_from_name("loud"), LogLevel::Info);
}

} // namespace
} // namespace holdem::core
