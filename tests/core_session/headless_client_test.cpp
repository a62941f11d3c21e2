/*
 * Runs the whole headless client in process with its config, preferences and log in a temporary
 * folder, then judges it by exit code, printed text and the files it leaves. A separate test
 * checks that localhost resolves to a loopback address.
 */
#include "client/platform/dns/host_resolver.h"
#include "client/platform/startup/headless_client.h"
#include "common/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

namespace holdem::platform {
namespace {

namespace fs = std::filesystem;

class HeadlessClient : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps runs apart, so files left by an interrupted run do not reach a
        // later one.
        folder = fs::path(HOLDEM_BINARY_DIR) / "test-headless" / std::to_string(std::random_device{}());
        fs::create_directories(folder);
    }
    void TearDown() override {
        // Logging goes back to standard error before the folder is deleted, so later lines do not
        // depend on a log file inside it.
        set_log_sink([](LogLevel level, std::string_view line) {
            std::cerr << '[' << log_level_name(level) << "] " << line << '\n';
        });
        fs::remove_all(folder);
    }
    // The first entry stands for the program name, as in argv.
    std::vector<std::string> arguments() const {
        return {"holdem-client", "--headless", "--config=" + (folder / "client.json").string(),
                "--prefs=" + (folder / "preferences.json").string(),
                "--log=" + (folder / "developer.log").string()};
    }
    fs::path assets() const { return fs::path(HOLDEM_SOURCE_DIR) / "assets"; }
    fs::path folder;
};

TEST_F(HeadlessClient, ReachesTheLoginSceneWithDefaults) {
    std::ostringstream out;
    EXPECT_EQ(run_headless_client(arguments(), assets(), {}, out), 0) << out.str();
    EXPECT_NE(out.str().find("web API http://127.0.0.1:8080/RevevuVav/"), std::string::npos);
    EXPECT_NE(out.str().find("reached "), std::string::npos) << out.str();
    EXPECT_TRUE(fs::exists(folder / "developer.log"));
}

TEST_F(HeadlessClient, PlainRemoteServerIsRefusedBeforeAnythingStarts) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // client reads it.
    std::ofstream(folder / "client.json") << R"({"web_api":"http://poker.example.org/RevevuVav/"})";
    std::ostringstream out;
    // Exit code 2 marks refused settings, against 0 for a completed run. The missing preferences
    // file below shows that the refusal came before the store was written.
    EXPECT_EQ(run_headless_client(arguments(), assets(), {}, out), 2);
    EXPECT_NE(out.str().find("settings refused"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "preferences.json"));
}

TEST(HostResolver, LocalhostResolvesToLoopback) {
    auto addresses = resolve_host_addresses("localhost");
    ASSERT_FALSE(addresses.empty());
    // Either address family may come first, depending on the host's setup.
    EXPECT_TRUE(addresses.front() == "127.0.0.1" || addresses.front() == "::1") << addresses.front();
}

} // namespace
} // namespace holdem::platform
