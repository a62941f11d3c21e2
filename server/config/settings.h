#pragma once

#include "server/accounts/password_hash.h"
#include "server/rooms/rank_table.h"
#include "server/table/table_settings.h"
#include "server/util/time_zone.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace holdem::server {

// Both sizes of the four lowest ranks.
std::vector<StandingRoom> default_standing_rooms();

inline constexpr int max_mail_lifetime_days = 334;

// Everything an operator can set. Read from a JSON config file, then overridden from the command
// line. Defaults suit local play on one machine.
struct Settings {
    std::string bind_address = "127.0.0.1";
    std::uint16_t realtime_port = 10715;
    std::uint16_t web_port = 8080;
    std::string database_path = "holdem.db";
    std::string seed_file;                      // demo accounts, read at start when set
    std::vector<std::string> accepted_versions; // empty: this build's client version
    int io_threads = 1;

    // Engine.IO
    int ping_interval_ms = 25000;
    int ping_timeout_ms = 20000;
    int connect_timeout_ms = 45000;
    std::int64_t max_payload = 1000000;
    std::size_t max_outgoing_queue = 1024;

    // Session rules
    int app_ping_interval_ms = 10000; // the app-level "Ping" event
    int max_packets_per_second = 240;
    int join_interval_ms = 1000; // a join this soon after the account's previous one answers "Fail"
    int pin_tries_per_minute = 5;
    int seat_grace_ms = 30000; // a seat whose socket went away is kept this long for "Re_Connect"
    int table_bots = 3;        // bots kept at every cash table while a person sits there
    // The tables' waits: bot think-time, the handshake and "Ready" bounds, the pause between hands
    // and the turn's extra second (`*_ms` in the config file; tests set the bot's to 0).
    table::TableTiming table_timing;
    // Rooms open and listed while empty ("Free6", "Junior9"), so a fresh server has tables to show.
    std::vector<StandingRoom> standing_rooms = default_standing_rooms();

    // Playing limit: losing more than `loss_limit` within the period blocks play for the block
    // length. 0: no limit.
    std::int64_t loss_limit = 0;
    int loss_limit_period_hours = 24;
    int loss_limit_block_hours = 24;

    // Accounts
    int max_wrong_passwords = 5;   // failed sign-ins in a row, per account and per address, before a back-off
    int sign_in_backoff_ms = 1000; // the first back-off; each further failure doubles it
    int max_sign_in_backoff_ms = 900000;
    int sign_ins_per_minute_per_address = 30;
    int sign_ins_per_minute_per_account = 10;
    HashCost hash_cost = HashCost::Interactive;
    int password_workers = 2; // threads that check passwords, away from the game logic
    int max_waiting_password_checks = 128;

    // Web API
    int max_web_requests_in_flight = 256;
    std::size_t max_web_body_bytes = 256 * 1024;
    bool developer_endpoints = false;
    std::vector<std::string> trusted_proxies; // reverse proxies whose "X-Forwarded-For" is believed

    // Lobby services. Calendar days, mail dates and hand times are in `time_zone`.
    UtcOffset time_zone;
    // The attendance board's cells: a claim pays the cell of the days claimed before, in cycles.
    std::vector<std::int64_t> attendance_rewards = {10000, 20000, 30000, 50000, 70000, 100000, 200000};
    // Under eleven months: the client reads mail dates without a year and counts a lifetime as
    // reaching into the next year only when the expiry's month comes before the sending month.
    int mail_lifetime_days = 30;
    int mail_sends_per_minute = 5;                 // per account
    std::string operator_sender_name = "Operator"; // the sender of the operator's mail and rewards
    std::string news_seed_file;                    // notices that fill an empty news list at start
    int news_listed = 20;                          // the newest notices "Notice/PageNoticeList.php" lists
    int hand_log_size = 30;                        // the newest hands each account keeps and is shown

    // Operator interface: line commands on standard input.
    bool admin_stdin = false;
    bool game_open = true;

    // Test mode: settings that make a server unfit for real play are accepted only with it, and
    // the operator may move the calendar clock forward (`advance-clock`).
    bool test_mode = false;
    // Every room shuffles from this seed instead of the secure source (test mode only).
    std::optional<std::uint64_t> test_deck_seed;
};

struct SettingsResult {
    std::optional<Settings> settings;
    std::string error; // when settings is empty
    bool show_help = false;
};

// argv: [--config FILE] then overrides (see `settings_usage`).
SettingsResult load_settings(int argc, const char* const* argv);
std::string settings_usage();

// Reads the JSON members of a config file text into `settings`; false with `error` set on a bad file.
bool apply_config_text(const std::string& text, Settings& settings, std::string& error);

// What every table of the server plays by: its bots and its timing.
table::TableSettings table_settings(const Settings& settings);

} // namespace holdem::server
