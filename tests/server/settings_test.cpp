#include "server/config/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace holdem::server {
namespace {

SettingsResult load(std::vector<std::string> args) {
    args.insert(args.begin(), "holdem-server");
    std::vector<const char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.c_str());
    return load_settings(static_cast<int>(argv.size()), argv.data());
}

TEST(Settings, DefaultsBindToLoopback) {
    auto loaded = load({});
    ASSERT_TRUE(loaded.settings);
    EXPECT_EQ(loaded.settings->bind_address, "127.0.0.1");
    EXPECT_EQ(loaded.settings->realtime_port, 10715);
    EXPECT_EQ(loaded.settings->web_port, 8080);
    EXPECT_FALSE(loaded.settings->developer_endpoints);
}

TEST(Settings, CommandLineOverridesTheConfigFileWhateverTheOrder) {
    auto path = (std::filesystem::temp_directory_path() / "holdem_settings_test.json").string();
    std::ofstream(path)
        << R"({"web_port": 9000, "realtime_port": 9001, "accepted_versions": ["1.0.0", "1.0.1"],
                              "password_hash_cost": "minimal", "developer_endpoints": true})";
    auto loaded = load({"--port", "12000", "--config", path, "--accept-version", "2.0.0", "--bots", "0"});
    std::remove(path.c_str());
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_EQ(loaded.settings->realtime_port, 12000);
    EXPECT_EQ(loaded.settings->web_port, 9000);
    EXPECT_EQ(loaded.settings->accepted_versions, std::vector<std::string>{"2.0.0"});
    EXPECT_EQ(loaded.settings->hash_cost, HashCost::Minimal);
    EXPECT_TRUE(loaded.settings->developer_endpoints);
    EXPECT_EQ(loaded.settings->table_bots, 0);
}

TEST(Settings, TheExampleConfigurationCreatesNoAccounts) {
    auto loaded =
        load({"--config", std::string(HOLDEM_SOURCE_DIR) + "/server/config/holdem-server.example.json"});
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_TRUE(loaded.settings->seed_file.empty()) << "demo accounts with published passwords";
    EXPECT_EQ(loaded.settings->bind_address, "127.0.0.1");
}

TEST(Settings, BadInputIsRefusedWithAReason) {
    const std::vector<std::vector<std::string>> cases = {
        {"--port"},
        {"--port", "x"},
        {"--port", "70000"},
        {"--frobnicate"},
        {"--password-hash-cost", "none"},
        {"--config", "/nonexistent/holdem.json"},
        {"--io-threads", "0"},
        {"--bots", "-1"},
        {"--password-workers", "0"},
        {"--sign-ins-per-minute-per-address", "0"},
        {"--sign-in-backoff", "-5"},
    };
    for (const auto& args : cases) {
        auto loaded = load(args);
        EXPECT_FALSE(loaded.settings) << args[0];
        EXPECT_FALSE(loaded.error.empty()) << args[0];
    }
    Settings settings;
    std::string error;
    EXPECT_FALSE(apply_config_text(R"({"web_port": "eighty"})", settings, error));
    EXPECT_FALSE(apply_config_text("[1]", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"table_bots": -2})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"max_waiting_password_checks": 0})", settings, error));
    EXPECT_TRUE(load({"--help"}).show_help);
}

} // namespace
} // namespace holdem::server
