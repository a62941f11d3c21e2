/*
 * Builds the server's settings in layers: the defaults, then the config file, then the command
 * line, with later layers overwriting earlier ones. apply_config_text() reads the JSON members
 * into the Settings it is given and then checks the merged figures, while load_settings() applies
 * the flags and checks most of them one by one. The rule that joins the test deck to test mode is
 * checked last, as its two halves may come from different layers. A refusal carries a text for the
 * operator and no settings.
 */
#include "server/config/settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>

namespace holdem::server {

namespace {

// A missing member is no error and leaves the target as it was, which is how the defaults survive.
// A value of the wrong type also leaves the target alone, but fails. The JSON library converts
// between kinds of number, so a fraction is not a wrong type here; readers that must refuse one
// look at the kind first.
template <class T>
bool read_member(const nlohmann::json& config, const char* key, T& target, std::string& error) {
    auto it = config.find(key);
    if (it == config.end())
        return true;
    try {
        target = it->get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        error = std::string("config member \"") + key + "\" has the wrong type";
        return false;
    }
}

// The whole text must be used up. "-5" fits a signed target, while "", "+5", "5x" and a number too
// large for T fail. "5x" has already set the target to 5 by then, so callers must go by the
// result.
template <class T>
bool parse_number(std::string_view text, T& target) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), target);
    return ec == std::errc() && end == text.data() + text.size();
}

// "Free6,Junior9" or "none".
bool parse_standing_rooms(std::string_view text, std::vector<StandingRoom>& target) {
    // Collected in a local list, so a bad name leaves the target unchanged. For "Free6,Junior9"
    // the comma is at 5, "Free6" is taken, start becomes 6, and the rest is the last name. The
    // word "none" skips the loop and gives an empty list.
    std::vector<StandingRoom> rooms;
    if (text != "none") {
        for (std::size_t start = 0;;) {
            const auto comma = text.find(',', start);
            auto room = parse_standing_room(text.substr(start, comma - start));
            if (!room)
                return false;
            rooms.push_back(*room);
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    }
    target = std::move(rooms);
    return true;
}

bool read_standing_rooms(const nlohmann::json& config, Settings& s, std::string& error) {
    // Needed because read_member() would take a missing member as success with no names, and the
    // standing rooms would then be cleared. An empty array in the file does clear them.
    if (!config.contains("standing_rooms"))
        return true;
    std::vector<std::string> names;
    if (!read_member(config, "standing_rooms", names, error))
        return false;
    std::vector<StandingRoom> rooms;
    for (const auto& name : names) {
        auto room = parse_standing_room(name);
        if (!room) {
            error = "standing_rooms: \"" + name + "\" is not a rank followed by 6 or 9";
            return false;
        }
        rooms.push_back(*room);
    }
    // Replaced only once every name has parsed, so there is no half-read list.
    s.standing_rooms = std::move(rooms);
    return true;
}

bool read_sign_in_limits(const nlohmann::json& config, Settings& s, std::string& error) {
    // The chain stops at the first member that fails, so the error names that one.
    return read_member(config, "sign_in_backoff_ms", s.sign_in_backoff_ms, error) &&
           read_member(config, "max_sign_in_backoff_ms", s.max_sign_in_backoff_ms, error) &&
           read_member(config, "sign_ins_per_minute_per_address", s.sign_ins_per_minute_per_address, error) &&
           read_member(config, "sign_ins_per_minute_per_account", s.sign_ins_per_minute_per_account, error) &&
           read_member(config, "password_workers", s.password_workers, error) &&
           read_member(config, "max_waiting_password_checks", s.max_waiting_password_checks, error) &&
           read_member(config, "trusted_proxies", s.trusted_proxies, error);
}

bool read_lobby_services(const nlohmann::json& config, Settings& s, std::string& error) {
    // Read as text because the setting itself holds a parsed offset. If the member is missing or
    // empty, the zone is left as it was.
    std::string zone;
    if (!read_member(config, "time_zone", zone, error) ||
        !read_member(config, "attendance_rewards", s.attendance_rewards, error) ||
        !read_member(config, "mail_lifetime_days", s.mail_lifetime_days, error) ||
        !read_member(config, "mail_sends_per_minute", s.mail_sends_per_minute, error) ||
        !read_member(config, "operator_sender_name", s.operator_sender_name, error) ||
        !read_member(config, "news_seed_file", s.news_seed_file, error) ||
        !read_member(config, "news_listed", s.news_listed, error) ||
        !read_member(config, "hand_log_size", s.hand_log_size, error))
        return false;
    if (!zone.empty()) {
        const auto offset = parse_utc_offset(zone);
        if (!offset) {
            error = "time_zone must be an offset from UTC such as \"+09:00\"";
            return false;
        }
        s.time_zone = *offset;
    }
    return true;
}

// The lobby services' figures (the command line sets none of them).
std::string lobby_services_refusal(const Settings& s) {
    // A reward of 0 is allowed, but a negative one or an empty list is not.
    if (s.attendance_rewards.empty() ||
        std::any_of(s.attendance_rewards.begin(), s.attendance_rewards.end(), [](auto r) { return r < 0; }))
        return "attendance_rewards must list one reward from 0 up for every cell";
    if (s.mail_lifetime_days < 1 || s.mail_lifetime_days > max_mail_lifetime_days)
        return "mail_lifetime_days must be from 1 to " + std::to_string(max_mail_lifetime_days);
    if (s.mail_sends_per_minute < 1 || s.news_listed < 1 || s.hand_log_size < 1)
        return "mail_sends_per_minute, news_listed and hand_log_size must be at least 1";
    if (s.operator_sender_name.empty())
        return "operator_sender_name must not be empty";
    // An empty text means that nothing is refused.
    return {};
}

bool read_test_deck_seed(const nlohmann::json& config, Settings& s, std::string& error) {
    const auto it = config.find("test_deck_seed");
    if (it == config.end())
        return true;
    // The parser stores a whole number from 0 up as unsigned, so this refuses -1, 1.5 and "7".
    // Without it, -1 would be converted to 18446744073709551615 and taken as a seed.
    if (!it->is_number_unsigned()) {
        error = "test_deck_seed must be a number from 0 up";
        return false;
    }
    s.test_deck_seed = it->get<std::uint64_t>();
    return true;
}

// The tables' waits, each whole milliseconds in the config file and on the command line.
struct TimingSetting {
    // The first two are the names a wait goes by in the config file and on the command line. The
    // third points to the TableTiming member it sets, so one function can store any of the waits.
    const char* member;
    std::string_view flag;
    std::chrono::milliseconds table::TableTiming::*field;
};

// Both the config reader and the flag reader go through this table, so a new row is accepted in
// both places. The usage text is written by hand and needs its own entry.
constexpr TimingSetting timing_settings[] = {
    {"bot_think_ms", "--bot-think", &table::TableTiming::bot_think},
    {"handshake_bound_ms", "--handshake-bound", &table::TableTiming::handshake_bound},
    {"ready_bound_ms", "--ready-bound", &table::TableTiming::ready_bound},
    {"pause_between_hands_ms", "--hand-pause", &table::TableTiming::pause_between_hands},
    {"turn_extra_ms", "--turn-extra", &table::TableTiming::turn_extra},
};

// Ten minutes: longer than any table should keep its players waiting.
constexpr std::int64_t max_table_wait_ms = 600'000;

// A null result is normal: load_settings() then goes on to compare the flag with the ones that
// follow.
const TimingSetting* find_timing_flag(std::string_view flag) {
    for (const TimingSetting& setting : timing_settings)
        if (setting.flag == flag)
            return &setting;
    return nullptr;
}

// Names both spellings, so the same text serves the file and the command line: "bot_think_ms
// (--bot-think) must be whole milliseconds from 0 to 600000".
std::string timing_refusal(const TimingSetting& setting) {
    return std::string(setting.member) + " (" + std::string(setting.flag) +
           ") must be whole milliseconds from 0 to " + std::to_string(max_table_wait_ms);
}

bool set_timing(const TimingSetting& setting, std::int64_t ms, Settings& s) {
    // Both ends are allowed, so 0 and 600000 are stored, while -1 and 600001 are refused and leave
    // the old wait in place.
    if (ms < 0 || ms > max_table_wait_ms)
        return false;
    s.table_timing.*setting.field = std::chrono::milliseconds(ms);
    return true;
}

bool read_table_timing(const nlohmann::json& config, Settings& s, std::string& error) {
    for (const TimingSetting& setting : timing_settings) {
        const auto it = config.find(setting.member);
        if (it == config.end())
            continue;
        // The kind is tested first because get() would turn 1.5 into 1. A number above the signed
        // 64-bit range comes out negative, so set_timing() refuses it too.
        if (!it->is_number_integer() || !set_timing(setting, it->get<std::int64_t>(), s)) {
            error = timing_refusal(setting);
            return false;
        }
    }
    return true;
}

// A seeded deck is predictable: a server offering one must have been started for tests.
std::string test_settings_refusal(const Settings& s) {
    // Test mode without a seed is fine; it is the seed that needs the mode.
    if (s.test_deck_seed && !s.test_mode)
        return "--test-deck-seed (test_deck_seed) deals predictable cards and needs --test-mode (test_mode)";
    return {};
}

} // namespace

std::vector<StandingRoom> default_standing_rooms() {
    std::vector<StandingRoom> rooms;
    // Makes eight rooms, a 6-seat and then a 9-seat one for each of the first four entries of
    // rank_table.
    for (std::size_t index = 0; index < 4; ++index)
        for (int size : {6, 9})
            rooms.push_back({rank_table[index], size});
    return rooms;
}

// Members that the text leaves out keep the value s came with. On failure s may already hold some
// of the new values, so the caller must discard it, as load_settings() does.
bool apply_config_text(const std::string& text, Settings& s, std::string& error) {
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value. Valid
    // JSON that is not an object, such as [1], is refused by the same test.
    auto config = nlohmann::json::parse(text, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        error = "the config file is not a JSON object";
        return false;
    }
    // Held as text until it has been turned into a cost below. If it stays empty, the cost already
    // in s is kept.
    std::string hash_cost;
    // Reading stops at the first member that fails, so error describes that one and the members
    // after it are not looked at. The range checks come after the whole chain because some of them
    // compare two members.
    bool ok = read_member(config, "bind_address", s.bind_address, error) &&
              read_member(config, "realtime_port", s.realtime_port, error) &&
              read_member(config, "web_port", s.web_port, error) &&
              read_member(config, "database_path", s.database_path, error) &&
              read_member(config, "seed_file", s.seed_file, error) &&
              read_member(config, "accepted_versions", s.accepted_versions, error) &&
              read_member(config, "io_threads", s.io_threads, error) &&
              read_member(config, "ping_interval_ms", s.ping_interval_ms, error) &&
              read_member(config, "ping_timeout_ms", s.ping_timeout_ms, error) &&
              read_member(config, "connect_timeout_ms", s.connect_timeout_ms, error) &&
              read_member(config, "max_payload", s.max_payload, error) &&
              read_member(config, "max_outgoing_queue", s.max_outgoing_queue, error) &&
              read_member(config, "app_ping_interval_ms", s.app_ping_interval_ms, error) &&
              read_member(config, "max_packets_per_second", s.max_packets_per_second, error) &&
              read_member(config, "join_interval_ms", s.join_interval_ms, error) &&
              read_member(config, "pin_tries_per_minute", s.pin_tries_per_minute, error) &&
              read_member(config, "seat_grace_ms", s.seat_grace_ms, error) &&
              read_member(config, "table_bots", s.table_bots, error) && read_table_timing(config, s, error) &&
              read_standing_rooms(config, s, error) &&
              read_member(config, "loss_limit", s.loss_limit, error) &&
              read_member(config, "loss_limit_period_hours", s.loss_limit_period_hours, error) &&
              read_member(config, "loss_limit_block_hours", s.loss_limit_block_hours, error) &&
              read_member(config, "max_wrong_passwords", s.max_wrong_passwords, error) &&
              read_sign_in_limits(config, s, error) &&
              read_member(config, "password_hash_cost", hash_cost, error) &&
              read_member(config, "max_web_requests_in_flight", s.max_web_requests_in_flight, error) &&
              read_member(config, "max_web_body_bytes", s.max_web_body_bytes, error) &&
              read_member(config, "developer_endpoints", s.developer_endpoints, error) &&
              read_member(config, "admin_stdin", s.admin_stdin, error) &&
              read_member(config, "game_open", s.game_open, error) &&
              read_member(config, "test_mode", s.test_mode, error) && read_test_deck_seed(config, s, error) &&
              read_lobby_services(config, s, error);
    if (!ok)
        return false;
    if (s.table_bots < 0) {
        error = "table_bots must not be negative";
        return false;
    }
    // The longest back-off may equal the first but not be below it: 500 with a maximum of 400 is
    // refused. A file that sets only one of them is checked against the default of the other. A
    // first back-off of 0 passes.
    if (s.password_workers < 1 || s.max_waiting_password_checks < 1 || s.sign_in_backoff_ms < 0 ||
        s.max_sign_in_backoff_ms < s.sign_in_backoff_ms || s.sign_ins_per_minute_per_address < 1 ||
        s.sign_ins_per_minute_per_account < 1) {
        error = "the sign-in limits and password workers must be positive";
        return false;
    }
    // A loss_limit of 0 passes, but the period and the block must be above 0.
    if (s.loss_limit < 0 || s.loss_limit_period_hours <= 0 || s.loss_limit_block_hours <= 0) {
        error = "loss_limit must not be negative, its period and block must be at least an hour";
        return false;
    }
    if (auto refusal = lobby_services_refusal(s); !refusal.empty()) {
        error = refusal;
        return false;
    }
    if (!hash_cost.empty()) {
        auto cost = parse_hash_cost(hash_cost);
        if (!cost) {
            error = "password_hash_cost must be minimal, interactive or moderate";
            return false;
        }
        s.hash_cost = *cost;
    }
    return true;
}

// Takes over the number of bots and the waits; anything else in TableSettings keeps its own
// default.
table::TableSettings table_settings(const Settings& settings) {
    table::TableSettings table;
    table.bots = settings.table_bots;
    table.timing = settings.table_timing;
    return table;
}

// Written by hand and not derived from the parser, so a flag added to load_settings() has to be
// added here too.
std::string settings_usage() {
    return "usage: holdem-server [--config FILE] [--bind ADDRESS] [--port N] [--web-port N] [--db PATH]\n"
           "                     [--seed FILE] [--accept-version V]... [--io-threads N] [--admin-stdin]\n"
           "                     [--developer-endpoints] [--password-hash-cost "
           "minimal|interactive|moderate]\n"
           "                     [--ping-interval MS] [--ping-timeout MS] [--connect-timeout MS]\n"
           "                     [--join-interval MS] [--bots N] [--standing-rooms Free6,Junior9|none]\n"
           "                     [--closed] [--sign-in-backoff MS] [--sign-ins-per-minute-per-address N]\n"
           "                     [--sign-ins-per-minute-per-account N] [--password-workers N]\n"
           "                     [--seat-grace MS] [--bot-think MS] [--handshake-bound MS]\n"
           "                     [--ready-bound MS] [--hand-pause MS] [--turn-extra MS]\n"
           "                     [--time-zone +HH:MM] [--news-seed FILE]\n"
           "                     [--test-mode [--test-deck-seed N]]\n";
}

// Gives one of three results: settings alone, an error text without settings, or neither with the
// help mark set. argv[0] is skipped, so argc must be at least 1.
SettingsResult load_settings(int argc, const char* const* argv) {
    Settings settings;
    std::vector<std::string_view> args(argv + 1, argv + argc);

    // The config file first, so that every other flag overrides it whatever the order.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // With "--port 9000 --config F" and a realtime_port of 8000 in F, the port ends up as
        // 9000. Several config files are applied in turn, and a later one overrides just the
        // members it names.
        if (args[i] != "--config")
            continue;
        if (i + 1 >= args.size())
            return {std::nullopt, "--config needs a file", false};
        std::ifstream file{std::string(args[i + 1])};
        if (!file)
            return {std::nullopt, "cannot read the config file", false};
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        if (!apply_config_text(text.str(), settings, error))
            return {std::nullopt, error, false};
    }

    // The first --accept-version drops the list from the config file and later ones add to it. A
    // file with A and B and the flags for C and D therefore gives C and D.
    bool versions_overridden = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto flag = args[i];
        // Moves i on to the value, so the loop's own step then goes to the next flag. At the end
        // of the arguments it returns false and leaves `out` as it was.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        // Takes the next argument and parses it in one step. The target's own type sets the range,
        // so a number too large for it fails here.
        auto number = [&](auto& target) {
            std::string_view text;
            return value(text) && parse_number(text, target);
        };
        std::string_view text;
        // Where a branch uses a comma, ok is set first and the setting is then written even if its
        // value was missing. That has no effect, because the check at the end of the loop returns
        // without the settings.
        bool ok = true;
        // Help ends the parsing at once, but a config file that cannot be used was already
        // reported by the first pass.
        if (flag == "--help" || flag == "-h")
            return {std::nullopt, {}, true};
        else if (flag == "--config")
            ++i;
        else if (flag == "--bind")
            ok = value(text), settings.bind_address = std::string(text);
        else if (flag == "--port")
            ok = number(settings.realtime_port);
        else if (flag == "--web-port")
            ok = number(settings.web_port);
        else if (flag == "--db")
            ok = value(text), settings.database_path = std::string(text);
        else if (flag == "--seed")
            ok = value(text), settings.seed_file = std::string(text);
        else if (flag == "--accept-version") {
            ok = value(text);
            if (!versions_overridden)
                settings.accepted_versions.clear();
            versions_overridden = true;
            settings.accepted_versions.emplace_back(text);
        } else if (flag == "--io-threads")
            ok = number(settings.io_threads) && settings.io_threads > 0;
        else if (flag == "--admin-stdin")
            settings.admin_stdin = true;
        else if (flag == "--developer-endpoints")
            settings.developer_endpoints = true;
        else if (flag == "--closed")
            settings.game_open = false;
        else if (flag == "--password-hash-cost") {
            // A missing value leaves text empty, so both results are combined: the flag needs a
            // value and that value must name a cost.
            ok = value(text);
            auto cost = parse_hash_cost(text);
            ok = ok && cost.has_value();
            if (cost)
                settings.hash_cost = *cost;
        } else if (flag == "--ping-interval")
            ok = number(settings.ping_interval_ms);
        else if (flag == "--ping-timeout")
            ok = number(settings.ping_timeout_ms);
        else if (flag == "--connect-timeout")
            ok = number(settings.connect_timeout_ms);
        else if (flag == "--join-interval")
            ok = number(settings.join_interval_ms);
        else if (flag == "--bots")
            ok = number(settings.table_bots) && settings.table_bots >= 0;
        else if (flag == "--standing-rooms")
            ok = value(text) && parse_standing_rooms(text, settings.standing_rooms);
        else if (flag == "--sign-in-backoff")
            ok = number(settings.sign_in_backoff_ms) && settings.sign_in_backoff_ms >= 0 &&
                 settings.sign_in_backoff_ms <= settings.max_sign_in_backoff_ms;
        else if (flag == "--sign-ins-per-minute-per-address")
            ok = number(settings.sign_ins_per_minute_per_address) &&
                 settings.sign_ins_per_minute_per_address > 0;
        else if (flag == "--sign-ins-per-minute-per-account")
            ok = number(settings.sign_ins_per_minute_per_account) &&
                 settings.sign_ins_per_minute_per_account > 0;
        else if (flag == "--password-workers")
            ok = number(settings.password_workers) && settings.password_workers > 0;
        else if (flag == "--seat-grace")
            ok = number(settings.seat_grace_ms) && settings.seat_grace_ms >= 0;
        else if (const TimingSetting* timing = find_timing_flag(flag)) {
            // These flags return their own message, since it gives the allowed range and the
            // general one below does not. A missing value, text that is no whole number and a wait
            // out of range all end there.
            std::int64_t ms = -1;
            if (!value(text) || !parse_number(text, ms) || !set_timing(*timing, ms, settings))
                return {std::nullopt, timing_refusal(*timing), false};
        } else if (flag == "--time-zone") {
            ok = value(text);
            const auto offset = parse_utc_offset(text);
            // The offset is parsed even without a value, so ok keeps the failure of the missing
            // argument.
            ok = ok && offset.has_value();
            if (offset)
                settings.time_zone = *offset;
        } else if (flag == "--news-seed")
            ok = value(text), settings.news_seed_file = std::string(text);
        else if (flag == "--test-mode")
            settings.test_mode = true;
        else if (flag == "--test-deck-seed") {
            // The type is unsigned, so "-1" does not parse. The seed is stored before ok is
            // tested, which does no harm because a failure discards the settings.
            std::uint64_t seed = 0;
            ok = number(seed);
            settings.test_deck_seed = seed;
        } else
            return {std::nullopt, "unknown option " + std::string(flag), false};
        // Values that parse but break a branch's own range end here too: "--bots -1" is a valid
        // number and fails the test against 0.
        if (!ok)
            return {std::nullopt, "bad value for " + std::string(flag), false};
    }
    // Checked after all the flags, so --test-deck-seed may stand before --test-mode, or one of the
    // two may come from the config file.
    if (auto refusal = test_settings_refusal(settings); !refusal.empty())
        return {std::nullopt, refusal, false};

    return {settings, {}, false};
}

} // namespace holdem::server
