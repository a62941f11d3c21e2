/*
 * Runs the checks in a fixed order and returns the first refusal that applies, without recording a
 * seating itself.
 */
#include "server/rooms/join_rules.h"

#include "common/log.h"

namespace holdem::server {

JoinRefusal JoinRules::refusal(AccountId account) const {
    const auto found = m_store.find_account(account);
    if (!found)
        return JoinRefusal::NoAccount;
    if (!m_control.open)
        return JoinRefusal::GameClosed;
    if (found->play_block.stands_at(m_clock.unix_seconds())) {
        log_info("rooms: account " + std::to_string(account) + " is blocked from play");
        return JoinRefusal::PlayBlocked;
    }
    const auto last = m_last_seating.find(account);
    // An account with no recorded seating passes; with a 5000 ms interval, 4999 ms is too soon and
    // 5000 ms is enough.
    if (last != m_last_seating.end() && m_clock.now() - last->second < m_interval)
        return JoinRefusal::TooSoon;
    return JoinRefusal::None;
}

} // namespace holdem::server
