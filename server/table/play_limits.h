#pragma once

#include "server/engine/types.h"
#include "server/store/account.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace holdem::server {
class Store;
}

namespace holdem::server::table {

// The playing limit: losing more than `loss_limit` within `period` blocks play for `block`.
struct LimitRule {
    engine::Chips loss_limit = 0; // 0: no limit
    std::int64_t period_seconds = 24 * 3600;
    std::int64_t block_seconds = 24 * 3600;
};

// Counts every account's results from the tables' own settlements (never from what a client
// reports) in the store, and sets the account's play block when the losses pass the limit.
class PlayLimits {
public:
    explicit PlayLimits(LimitRule rule) : m_rule(rule) {}

    // `account` is the seat's account number; anything else (a bot) is not counted.
    void record_result(Store& store, const std::string& account, engine::Chips net,
                       std::int64_t unix_seconds) const;

private:
    LimitRule m_rule;
};

// The contents of "player_limit": "retCode" 1, "Limit_Time" 1 while the account's block stands
// else 0.
nlohmann::ordered_json player_limit(const Account& account, std::int64_t unix_seconds);
// The contents of "player_limitinfo": "retCode" 1, plus "Start_Time", "End_Time" and "Time"
// (whole hours) while the account's block stands.
nlohmann::ordered_json player_limit_info(const Account& account, std::int64_t unix_seconds);

// "yyyy-MM-dd HH:mm:ss" in UTC.
std::string utc_time_text(std::int64_t unix_seconds);

} // namespace holdem::server::table
