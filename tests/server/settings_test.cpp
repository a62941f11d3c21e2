/*
 * Checks how settings are built from defaults, a JSON config file and command-line flags, and
 * which input is refused. Most tests pass arguments through load(), which ends in either settings
 * or an error text; others apply config text straight to a Settings object. Flags win over the
 * file, and the file wins over the defaults. Tables of cases cover the limits from both sides, so
 * a changed range or message shows up here. Tests that need a real config file write it to the
 * temporary folder and remove it themselves.
 */
#include "server/config/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace holdem::server {
namespace {

// The program name goes in first because argument parsing starts after argv[0]. The pointers are
// gathered only after that insertion, which may move the strings, and they stay valid because
// `args` lives until the call returns.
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
    // Unless told otherwise the server can be reached from its own machine only, and the developer
    // endpoints are off.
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
    // One flag stands before --config and others after it, so the result cannot depend on which is
    // read last. Port 12000 beats the file's 9001, while web port 9000 stays because no flag names
    // it.
    auto loaded = load({"--port", "12000", "--config", path, "--accept-version", "2.0.0", "--bots", "0"});
    // The file is removed before the first assertion, since a failing ASSERT leaves the test at
    // once.
    std::remove(path.c_str());
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_EQ(loaded.settings->realtime_port, 12000);
    EXPECT_EQ(loaded.settings->web_port, 9000);
    // A version given by flag replaces the file's two versions instead of being added to them.
    EXPECT_EQ(loaded.settings->accepted_versions, std::vector<std::string>{"2.0.0"});
    EXPECT_EQ(loaded.settings->hash_cost, HashCost::Minimal);
    EXPECT_TRUE(loaded.settings->developer_endpoints);
    EXPECT_EQ(loaded.settings->table_bots, 0);
}

TEST(Settings, TheExampleConfigurationCreatesNoAccounts) {
    auto loaded =
        load({"--config", std::string(HOLDEM_SOURCE_DIR) + "/server/config/holdem-server.example.json"});
    ASSERT_TRUE(loaded.settings) << loaded.error;
    // The example is meant to be copied, so it must neither name a seed file nor listen beyond
    // loopback.
    EXPECT_TRUE(loaded.settings->seed_file.empty()) << "demo accounts with published passwords";
    EXPECT_EQ(loaded.settings->bind_address, "127.0.0.1");
}

// Joins rank and size back into the form used on the command line, such as "Free6", and keeps the
// order so that tests can compare it too.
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

    // The flag's list replaces the defaults as a whole and keeps the order given. "none" is the
    // word for no rooms, since an empty value is refused.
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
    // The same Settings object still holds Junior9 here, so the empty list has to clear it; in a
    // config file an empty array is valid.
    ASSERT_TRUE(apply_config_text(R"({"standing_rooms": []})", settings, error)) << error;
    EXPECT_TRUE(settings.standing_rooms.empty());
}

TEST(Settings, TheLossLimitIsOffUnlessSet) {
    Settings settings;
    EXPECT_EQ(settings.loss_limit, 0);
    std::string error;
    // The limit is an amount, while the period and the block are counted in hours.
    ASSERT_TRUE(apply_config_text(
        R"({"loss_limit": 50000000, "loss_limit_period_hours": 12, "loss_limit_block_hours": 48})", settings,
        error))
        << error;
    EXPECT_EQ(settings.loss_limit, 50'000'000);
    EXPECT_EQ(settings.loss_limit_period_hours, 12);
    EXPECT_EQ(settings.loss_limit_block_hours, 48);
}

// Returns the full path for use with --config. The caller has to delete the file.
std::string write_config(const std::string& name, const std::string& text) {
    const auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path) << text;
    return path;
}

TEST(Settings, ATestDeckIsAcceptedOnlyInTestMode) {
    const auto seed_only = write_config("holdem_settings_seed.json", R"({"test_deck_seed": 7})");
    const auto both =
        write_config("holdem_settings_test_mode.json", R"({"test_mode": true, "test_deck_seed": 7})");
    // A case is either refused or gives the expected seed; an accepted case without a seed means
    // that no fixed deck was asked for.
    struct Case {
        std::vector<std::string> args;
        std::optional<std::uint64_t> seed; // nullopt with `refused`
        bool refused;
    };
    // The seed and test mode may come from different places and in either order, so the rule is
    // checked on the final settings: a seed in the file is accepted when the flag adds test mode.
    // The seed uses the full unsigned 64-bit range, hence the accepted 18446744073709551615 and
    // the refused -1.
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
        // Settings must be missing exactly when the case is refused. The assertion also guards the
        // access to the settings further down.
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
    // In a config file the seed has to be a non-negative JSON number; the text "7" is refused
    // there although the flag takes it.
    EXPECT_FALSE(apply_config_text(R"({"test_deck_seed": -3})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"test_deck_seed": "7"})", settings, error));
    std::remove(seed_only.c_str());
    std::remove(both.c_str());
}

TEST(Settings, TheTablesWaitsAreSettingsThatReachEveryTable) {
    using std::chrono::milliseconds;
    const table::TableTiming defaults;
    struct Case {
        std::vector<std::string> args;
        std::string config; // a config file's text, or empty
        // A pointer to member lets one loop check a different wait in each case.
        milliseconds table::TableTiming::*field;
        milliseconds expected;
    };
    // Each wait is set by its flag and by its config member. With 250 in the file and 40 on the
    // command line the result is 40; 0 and 600000 are the two ends of the range, and the last case
    // sets nothing and expects the default.
    const Case cases[] = {
        {{"--bot-think", "0"}, {}, &table::TableTiming::bot_think, milliseconds(0)},
        {{}, R"({"bot_think_ms": 250})", &table::TableTiming::bot_think, milliseconds(250)},
        {{"--bot-think", "40"}, R"({"bot_think_ms": 250})", &table::TableTiming::bot_think, milliseconds(40)},
        {{"--handshake-bound", "600000"}, {}, &table::TableTiming::handshake_bound, milliseconds(600000)},
        {{}, R"({"handshake_bound_ms": 0})", &table::TableTiming::handshake_bound, milliseconds(0)},
        {{"--ready-bound", "2500"}, {}, &table::TableTiming::ready_bound, milliseconds(2500)},
        {{}, R"({"ready_bound_ms": 9000})", &table::TableTiming::ready_bound, milliseconds(9000)},
        {{"--hand-pause", "3000"}, {}, &table::TableTiming::pause_between_hands, milliseconds(3000)},
        {{}, R"({"pause_between_hands_ms": 1})", &table::TableTiming::pause_between_hands, milliseconds(1)},
        {{"--turn-extra", "0"}, {}, &table::TableTiming::turn_extra, milliseconds(0)},
        {{}, R"({"turn_extra_ms": 2000})", &table::TableTiming::turn_extra, milliseconds(2000)},
        {{}, {}, &table::TableTiming::bot_think, defaults.bot_think},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " " + c.config);
        std::vector<std::string> args = c.args;
        const auto path = (std::filesystem::temp_directory_path() / "holdem_settings_timing.json").string();
        // The file is written only for cases that have config text, and --config goes in front of
        // the case's own flags. The path is the same for every case, so the file is removed right
        // after loading.
        if (!c.config.empty()) {
            std::ofstream(path) << c.config;
            args.insert(args.begin(), {"--config", path});
        }
        const auto loaded = load(args);
        std::remove(path.c_str());
        ASSERT_TRUE(loaded.settings) << loaded.error;
        // The value is read from the converted table settings, so a wait that is parsed but not
        // passed on to the tables fails here.
        const table::TableSettings table = table_settings(*loaded.settings);
        EXPECT_EQ(table.timing.*c.field, c.expected);
        EXPECT_EQ(table.bots, loaded.settings->table_bots);
    }
    EXPECT_EQ(defaults.bot_think, milliseconds(1500)) << "the settings start from the tables' defaults";
}

TEST(Settings, ABadWaitIsRefusedNamingTheSettingAndItsRange) {
    struct Case {
        std::vector<std::string> args;
        std::string config;
        const char* named; // what the refusal names
    };
    // Refused are negative, fractional, missing, empty and non-numeric values as well as 600001,
    // one above the limit. The two huge numbers test overflow: 18446744073709551615 would become
    // -1 as a signed 64-bit value, and the twenty nines do not fit into 64 bits at all.
    const Case cases[] = {
        {{"--bot-think", "-1"}, {}, "bot_think_ms (--bot-think)"},
        {{"--bot-think", "1.5"}, {}, "bot_think_ms (--bot-think)"},
        {{"--bot-think"}, {}, "bot_think_ms (--bot-think)"},
        {{"--handshake-bound", "600001"}, {}, "handshake_bound_ms (--handshake-bound)"},
        {{"--ready-bound", "soon"}, {}, "ready_bound_ms (--ready-bound)"},
        {{"--hand-pause", "99999999999999999999"}, {}, "pause_between_hands_ms (--hand-pause)"},
        {{"--turn-extra", ""}, {}, "turn_extra_ms (--turn-extra)"},
        {{}, R"({"bot_think_ms": -5})", "bot_think_ms (--bot-think)"},
        {{}, R"({"ready_bound_ms": "8000"})", "ready_bound_ms (--ready-bound)"},
        {{}, R"({"turn_extra_ms": 1.5})", "turn_extra_ms (--turn-extra)"},
        {{}, R"({"pause_between_hands_ms": 18446744073709551615})", "pause_between_hands_ms (--hand-pause)"},
        {{}, R"({"handshake_bound_ms": 3600000})", "handshake_bound_ms (--handshake-bound)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " " + c.config);
        // Empty config text marks a command-line case. Both ways must give the same message,
        // naming the config member and the flag together, so the user finds the setting either
        // way.
        if (c.config.empty()) {
            const auto loaded = load(c.args);
            ASSERT_FALSE(loaded.settings);
            EXPECT_EQ(loaded.error, std::string(c.named) + " must be whole milliseconds from 0 to 600000");
            continue;
        }
        Settings settings;
        std::string error;
        EXPECT_FALSE(apply_config_text(c.config, settings, error));
        EXPECT_EQ(error, std::string(c.named) + " must be whole milliseconds from 0 to 600000");
    }
}

TEST(Settings, BadInputIsRefusedWithAReason) {
    // Besides missing, unknown and out-of-range values, the list holds room names that are almost
    // right: a size of 7, an unknown rank, and a trailing comma that leaves an empty name.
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
        {"--seat-grace", "-1"},
    };
    for (const auto& args : cases) {
        auto loaded = load(args);
        EXPECT_FALSE(loaded.settings) << args[0];
        EXPECT_FALSE(loaded.error.empty()) << args[0];
    }
    // One Settings object serves all these calls, since only the refusal is checked and not what
    // it holds afterwards.
    Settings settings;
    std::string error;
    EXPECT_FALSE(apply_config_text(R"({"web_port": "eighty"})", settings, error));
    EXPECT_FALSE(apply_config_text("[1]", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"table_bots": -2})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"max_waiting_password_checks": 0})", settings, error));
    // One bad entry refuses the whole list, even when another entry is valid, and a single room
    // still has to be given as an array.
    EXPECT_FALSE(apply_config_text(R"({"standing_rooms": ["Free6", "Free"]})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"standing_rooms": "Free6"})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"loss_limit": -1})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"loss_limit_period_hours": 0})", settings, error));
    EXPECT_FALSE(apply_config_text(R"({"loss_limit_block_hours": -24})", settings, error));
    // Asking for help is reported by a flag of its own, so it can be told apart from bad input.
    EXPECT_TRUE(load({"--help"}).show_help);
}

} // namespace
} // namespace holdem::server

namespace holdem::server {
namespace {

TEST(Settings, LobbyServicesTheirZoneLifetimesAndRewards) {
    const auto loaded = load({"--time-zone", "+09:00", "--news-seed", "news.json"});
    ASSERT_TRUE(loaded.settings) << loaded.error;
    // The offset is held in minutes, so +09:00 becomes 540; without the flag it is 0, which is
    // UTC.
    EXPECT_EQ(loaded.settings->time_zone, UtcOffset{9 * 60});
    EXPECT_EQ(loaded.settings->news_seed_file, "news.json");
    EXPECT_EQ(load({}).settings->time_zone, UtcOffset{0});

    // The pairs mark the edges: a mail lifetime of 334 days passes and 335 does not, counts of 1
    // pass and 0 does not. Offsets need a sign, hours and minutes, so a zone name is refused, and
    // so is +15:00 as too far from UTC.
    const struct {
        const char* config;
        bool accepted;
    } cases[] = {
        {R"({"time_zone": "-05:30", "mail_lifetime_days": 334, "hand_log_size": 50})", true},
        {R"({"attendance_rewards": [1, 2, 3], "mail_sends_per_minute": 1, "news_listed": 1})", true},
        {R"({"time_zone": "KST"})", false},
        {R"({"time_zone": "+15:00"})", false},
        {R"({"mail_lifetime_days": 335})", false}, // the client would count such a lifetime wrong
        {R"({"mail_lifetime_days": 0})", false},
        {R"({"attendance_rewards": []})", false},
        {R"({"attendance_rewards": [100, -1]})", false},
        {R"({"mail_sends_per_minute": 0})", false},
        {R"({"hand_log_size": 0})", false},
        {R"({"operator_sender_name": ""})", false},
    };
    for (const auto& c : cases) {
        // Every case starts from fresh defaults, so a value accepted in one cannot influence the
        // next.
        Settings settings;
        std::string error;
        EXPECT_EQ(apply_config_text(c.config, settings, error), c.accepted) << c.config << ": " << error;
    }
    // The flag follows the same form as the config member: a bare 9 is refused and not read as
    // nine hours.
    EXPECT_FALSE(load({"--time-zone", "9"}).settings);
}

} // namespace
} // namespace holdem::server
