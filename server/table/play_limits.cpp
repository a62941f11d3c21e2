/*
 * Adds up each account's results against the loss limit and tells clients about a play block.
 * record_result does the counting through the store and sets the block; the two player_limit
 * functions read the block from an account the caller has loaded. Times are unix seconds given by
 * the caller.
 */
#include "server/table/play_limits.h"

#include "common/log.h"
#include "server/store/store.h"
#include "server/util/utc_text.h"

#include <algorithm>
#include <charconv>

namespace holdem::server::table {

using namespace engine;

std::string utc_time_text(std::int64_t unix_seconds) {
    return utc_text(unix_seconds, "%Y-%m-%d %H:%M:%S");
}

void PlayLimits::record_result(Store& store, const std::string& account_id, Chips net,
                               std::int64_t unix_seconds) const {
    if (m_rule.loss_limit <= 0)
        return;
    AccountId id = 0;
    const auto [end, error] = std::from_chars(account_id.data(), account_id.data() + account_id.size(), id);
    if (error != std::errc() || end != account_id.data() + account_id.size())
        return;
    const auto account = store.find_account(id);
    // Results that come in while a block stands are not counted.
    if (!account || account->play_block.stands_at(unix_seconds))
        return;
    // A new period starts when a block ends.
    const std::int64_t counted_after =
        std::max(unix_seconds - m_rule.period_seconds, account->play_block.until);
    // With a period of 86400, a result at 200000 counts from 113600, or from 150000 if a block
    // ended then.
    const auto total = store.record_play_result(id, unix_seconds, net, counted_after);
    if (!total) {
        log_error("limits: could not record a result of account " + account_id);
        return;
    }
    // Losses are negative totals: with a limit of 1000, -1000 still passes and -1001 blocks.
    if (-*total <= m_rule.loss_limit)
        return;
    store.set_play_block(id, PlayBlock{unix_seconds, unix_seconds + m_rule.block_seconds});
    log_info("limits: account " + account_id + " passed the loss limit, play blocked");
}

nlohmann::ordered_json player_limit(const Account& account, std::int64_t unix_seconds) {
    return {{"retCode", 1}, {"Limit_Time", account.play_block.stands_at(unix_seconds) ? 1 : 0}};
}

nlohmann::ordered_json player_limit_info(const Account& account, std::int64_t unix_seconds) {
    nlohmann::ordered_json info{{"retCode", 1}};
    const PlayBlock& block = account.play_block;
    if (block.stands_at(unix_seconds)) {
        info["Start_Time"] = utc_time_text(block.from);
        info["End_Time"] = utc_time_text(block.until);
        // Integer division drops a started hour: 5400 seconds give 1.
        info["Time"] = (block.until - block.from) / 3600;
    }
    return info;
}

} // namespace holdem::server::table
