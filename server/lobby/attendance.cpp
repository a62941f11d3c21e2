/*
 * Keeps a per-account attendance record in the store, keyed by the local calendar day. Looking at
 * today's state and claiming it both build the day from the same clock and zone, so they agree on
 * when a new day starts. The store alone decides whether a claim succeeds.
 */
#include "server/lobby/attendance.h"

#include "common/log.h"
#include "common/protocol/codes.h"
#include "server/util/clock.h"

namespace holdem::server {

using protocol::AttendanceCode;

AttendanceBoard::AttendanceBoard(Store& store, const Clock& clock, UtcOffset zone,
                                 std::vector<std::int64_t> rewards)
    : m_store(store), m_clock(clock), m_zone(zone), m_rewards(std::move(rewards)) {}

AttendanceToday AttendanceBoard::today(AccountId account) const {
    const auto days = m_store.attendance(account, local_day_text(m_clock.unix_seconds(), m_zone));
    // The remainder wraps the cells: with seven rewards, nine earlier days give cell 2, the third
    // reward. The reward list must not be empty, since its size is the divisor.
    return {!days.claimed_today, days.claimed_before % static_cast<int>(m_rewards.size())};
}

nlohmann::ordered_json AttendanceBoard::claim(AccountId account) {
    const auto day = local_day_text(m_clock.unix_seconds(), m_zone);
    const AttendanceClaim claimed = m_store.claim_attendance(account, day, m_rewards);
    switch (claimed.outcome) {
    case ClaimOutcome::Claimed:
        log_info("attendance: account " + std::to_string(account) + " claimed " + day);
        return {{"retCode", protocol::code(AttendanceCode::Claimed)}, {"Reward", claimed.reward}};
    case ClaimOutcome::AlreadyClaimed:
        return {{"retCode", protocol::code(AttendanceCode::AlreadyClaimed)}};
    case ClaimOutcome::Failed:
        break;
    }
    log_error("attendance: the claim of account " + std::to_string(account) + " could not be stored");
    return {{"retCode", protocol::code(AttendanceCode::Failed)}};
}

} // namespace holdem::server
