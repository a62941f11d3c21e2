/*
 * Keeps the times of wrong PINs per account and per room, and allows a try only while both counts
 * are below the limit.
 */
#include "server/rooms/pin_tries.h"

#include "common/log.h"

namespace holdem::server {

bool PinTries::full(std::deque<SteadyTime>& tries, SteadyTime now) const {
    // Times are appended in clock order, so expired ones sit at the front; one exactly a minute
    // old no longer counts.
    while (!tries.empty() && now - tries.front() >= std::chrono::minutes(1))
        tries.pop_front();
    return static_cast<int>(tries.size()) >= m_per_minute;
}

bool PinTries::may_try(AccountId account, const std::string& room_id) {
    const auto now = m_clock.now();
    const bool account_full = full(m_by_account[account], now);
    const bool room_full = full(m_by_room[room_id], now);
    return !account_full && !room_full;
}

void PinTries::count_wrong(AccountId account, const std::string& room_id) {
    const auto now = m_clock.now();
    m_by_account[account].push_back(now);
    m_by_room[room_id].push_back(now);
    log_warning("rooms: wrong PIN for " + room_id + " from account " + std::to_string(account));
}

} // namespace holdem::server
