#include "server/table/play_limits.h"

#include <ctime>

namespace holdem::server::table {

using namespace engine;

std::string utc_time_text(std::int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

void PlayLimits::record_result(const std::string& account, Chips net, std::int64_t unix_seconds) {
    AccountRecord& record = m_accounts[account];
    record.results.push_back({unix_seconds, net});
    while (!record.results.empty() && record.results.front().at <= unix_seconds - m_rule.period_seconds)
        record.results.pop_front();
    if (m_rule.loss_limit <= 0 || unix_seconds < record.blocked_until)
        return;
    Chips lost = 0;
    for (const Entry& e : record.results)
        lost -= e.net;
    if (lost > m_rule.loss_limit) {
        record.blocked_from = unix_seconds;
        record.blocked_until = unix_seconds + m_rule.block_seconds;
        record.results.clear(); // a new period starts after the block
    }
}

bool PlayLimits::blocked(const std::string& account, std::int64_t unix_seconds) const {
    const auto it = m_accounts.find(account);
    return it != m_accounts.end() && unix_seconds < it->second.blocked_until;
}

nlohmann::ordered_json PlayLimits::player_limit(const std::string& account, std::int64_t unix_seconds) const {
    return {{"player_limit", {{"retCode", 1}, {"Limit_Time", blocked(account, unix_seconds) ? 1 : 0}}}};
}

nlohmann::ordered_json PlayLimits::player_limit_info(const std::string& account,
                                                     std::int64_t unix_seconds) const {
    nlohmann::ordered_json info{{"retCode", 1}};
    if (blocked(account, unix_seconds)) {
        const AccountRecord& record = m_accounts.at(account);
        info["Start_Time"] = utc_time_text(record.blocked_from);
        info["End_Time"] = utc_time_text(record.blocked_until);
        info["Time"] = (record.blocked_until - record.blocked_from) / 3600;
    }
    return {{"player_limitinfo", info}};
}

} // namespace holdem::server::table
