#pragma once

#include "server/engine/types.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace holdem::server::table {

// The playing limit: losing more than `loss_limit` within `period` blocks play for `block`.
struct LimitRule {
    engine::Chips loss_limit = 0; // 0: no limit
    std::int64_t period_seconds = 24 * 3600;
    std::int64_t block_seconds = 24 * 3600;
};

// Every account's results from the tables' own settlements (never from what a client reports),
// and the answers of "Limit/Player_Limit.php" and "Limit/Player_LimitInfo.php".
class PlayLimits {
public:
    explicit PlayLimits(LimitRule rule) : m_rule(rule) {}

    void record_result(const std::string& account, engine::Chips net, std::int64_t unix_seconds);
    bool blocked(const std::string& account, std::int64_t unix_seconds) const;

    // {"player_limit": {"retCode": 1, "Limit_Time": 1 while blocked else 0}}
    nlohmann::ordered_json player_limit(const std::string& account, std::int64_t unix_seconds) const;
    // {"player_limitinfo": {"retCode": 1}} plus "Start_Time", "End_Time" ("yyyy-MM-dd HH:mm:ss",
    // UTC) and "Time" (whole hours) while blocked.
    nlohmann::ordered_json player_limit_info(const std::string& account, std::int64_t unix_seconds) const;

private:
    struct Entry {
        std::int64_t at = 0;
        engine::Chips net = 0;
    };
    struct AccountRecord {
        std::deque<Entry> results;
        std::int64_t blocked_from = 0;
        std::int64_t blocked_until = 0;
    };

    LimitRule m_rule;
    std::map<std::string, AccountRecord> m_accounts;
};

// "yyyy-MM-dd HH:mm:ss" in UTC.
std::string utc_time_text(std::int64_t unix_seconds);

} // namespace holdem::server::table
