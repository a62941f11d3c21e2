/*
 * Installs the developer log on a file, sends messages of several levels through the global log
 * functions, and compares the complete text of the file and of the echo. The log sink is shared by
 * the whole process, so the tests that install one put a standard error sink back before reading
 * their file.
 */
#include "client/core/startup/developer_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace holdem::core {
namespace {

TEST(DeveloperLog, WritesLevelsAtOrAboveTheMinimumToTheFile) {
    auto file = std::filesystem::path(HOLDEM_BINARY_DIR) / "test-logs" / "developer.log";
    // The comparison below covers the whole file, so lines left by an earlier run must not be
    // there.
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

// A program that tells its own steps on standard output keeps only problems on standard error.
TEST(DeveloperLog, ProblemsOnlyEchoesWarningsAndErrors) {
    auto file = std::filesystem::path(HOLDEM_BINARY_DIR) / "test-logs" / "problems.log";
    std::filesystem::remove(file);
    std::ostringstream echoed;
    // rdbuf returns the previous buffer. It has to be put back before echoed is destroyed, or
    // std::cerr would keep writing into a dead buffer.
    std::streambuf* const standard_error = std::cerr.rdbuf(echoed.rdbuf());
    ASSERT_TRUE(install_developer_log(file, LogLevel::Info, LogEcho::ProblemsOnly));
    log_info("scene loaded: V_LogIn");
    log_warning("GameState.php : Couldn't connect to server");
    log_error("PHP CallBack Erorr");
    set_log_sink([](LogLevel level, std::string_view line) {
        std::cerr << '[' << log_level_name(level) << "] " << line << '\n';
    });
    std::cerr.rdbuf(standard_error);

    // The echo leaves out the info line that the file keeps, so the echo mode filters separately
    // from the minimum level.
    EXPECT_EQ(echoed.str(),
              "[warning] GameState.php : Couldn't connect to server\n[error] PHP CallBack Erorr\n");
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[info] scene loaded: V_LogIn\n[warning] GameState.php : Couldn't connect to server\n"
                    "[error] PHP CallBack Erorr\n");
}

TEST(DeveloperLog, LevelNames) {
    EXPECT_EQ(log_level_from_name("debug"), LogLevel::Debug);
    EXPECT_EQ(log_level_from_name("warning"), LogLevel::Warning);
    EXPECT_EQ(log_level_from_name("error"), LogLevel::Error);
    // An unknown name falls back to Info and is not reported as an error.
    EXPECT_EQ(log_level_from_name("loud"), LogLevel::Info);
}

} // namespace
} // namespace holdem::core
