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

std::vector<std::string> standing_names(const Settings& settings) {
    std::vector<std::string> names;
    for (const auto& room : settings.standing_rooms)
        names.push_back(std::string(room.rank.name) + std::to_string(room.max_member));
    return names;
}

TEST(Settings, StandingRoomsDefaultToBothSizesOfSeveralRanksAndCanBeSetOrTurnedOff) {
    auto defaults = load({});
    ASSERT_TRUE(defaults.settings);
    EXPECT_EQ(standing_names(*defaults.settings),
              (std::vector<std::string>{"Free6", "Free9", "Beginner6", "Beginner9", "Junior6", "Junior9",
                                        "Amature6", "Amature9"}));

    auto flag = load({"--standing-rooms", "Champion9,Free6"});
    ASSERT_TRUE(flag.settings) << flag.error;
    EXPECT_EQ(standing_names(*flag.settings), (std::vector<std::string>{"Champion9", "Free6"}));
    auto none = load({"--standing-rooms", "none"});
    ASSERT_TRUE(none.settings) << none.error;
    EXPECT_TRUE(none.settings->standing_rooms.empty());

    Settings settings;
    std::string error;
    ASSERT_TRUE(apply_config_text(R"({"standing_rooms": ["Junior9"]})", settings, error)) << error;
    EXPECT_EQ(standing_names(settings), std::vector<std::string>{"Junior9"});
    ASSERT_TRUE(apply_config_text(R"({"standing_rooms": []})", settings, error)) << error;
    EXPECT_TRUE(settings.standing_rooms.empty());
}

TEST(Settings, TheLossLimitIsOffUnlessSet) {
    Settings settings;
    EXPECT_EQ(settings.loss_limit, 0);
    std::string error;
    ASSERT_TRUE(apply_config_text(
        R"({"loss_limit": 50000000, "loss_limit_period_hours": 12, "loss_limit_block_hours": 48})", settings,
        error))
        << error;
    EXPECT_EQ(settings.loss_limit, 50'000'000);
    EXPECT_EQ(settings.loss_limit_period_hours, 12);
    EXPECT_EQ(settings.loss_limit_block_hours, 48);
}

std::string write_config(const std::string& name, const std::string& text) {
    const auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path) << text;
    return path;
}

TEST(Settings, ATestDeckIsAcceptedOnlyInTestMode) {
    const auto seed_only = write_config("holdem_settings_seed.json", R"({"test_deck_seed": 7})");
    const auto both =
        write_config("holdem_settings_test_mode.json", R"({"test_mode": true, "test_deck_seed": 7})");
    struct Case {
        std::vector<std::string> args;
        std::optional<std::uint64_t> seed; // nullopt with `refused`
        bool refused;
    };
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{"--test-mode"}, std::nullopt, false},
        {{"--test-mode", "--test-deck-seed", "7"}, 7, false},
        {{"--test-deck-seed", "7", "--test-mode"}, 7, false},
        {{"--test-mode", "--test-deck-seed", "18446744073709551615"}, 18446744073709551615ULL, false},
        {{"--config", both}, 7, false},
        {{"--config", seed_only, "--test-mode"}, 7, false},
        {{"--test-deck-seed", "7"}, std::nullopt, true},
        {{"--config", seed_only}, std::nullopt, true},
        {{"--test-mode", "--test-deck-seed", "-1"}, std::nullopt, true},
        {{"--test-mode", "--test-deck-seed", "seven"}, std::nullopt, true},
        {{"--test-mode", "--test-deck-seed"}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto loaded = load(c.args);
        ASSERT_EQ(!loaded.settings, c.refused) << loaded.error;
        if (c.refused) {
            EXPECT_FALSE(loaded.error.empty());
            continue;
        }
        EXPECT_EQ(loaded.settings->test_deck_seed, c.seed);
    }
    EXPECT_NE(load({"--test-deck-seed", "7"}).error.find("--test-mode"), std::string::npos)
        << "the refusal names what is missing";
    Settings settings;
    std::string error;
    EXPECT_FALSE(apply_config_text(R"({"test_deck_seed": -3})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"test_deck_seed": "7"})", settings, error));
    std::remove(seed_only.c_str());
    std::remove(both.c_str());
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
        {"--standing-rooms", "Free7"},
        {"--standing-rooms", "Legend6"},
        {"--standing-rooms", "Free6,"},
        {"--standing-rooms", ""},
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
    EXPECT_FALSE(apply_config_text(R"({"standing_rooms": ["Free6", "Free"]})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"standing_rooms": "Free6"})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"loss_limit": -1})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"loss_limit_period_hours": 0})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"loss_limit_block_hours": -24})", settings, error));
    EXPECT_TRUE(load({"--help"}).show_help);
}

} // namespace
} // namespace holdem::server
