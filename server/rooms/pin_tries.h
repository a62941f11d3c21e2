#pragma once

// Wrong room PINs within the last minute, counted per account and per room, so that neither one
// account nor many accounts together get more than a few guesses a minute at a room. Runs on the
// logic strand.

#include "server/store/account.h"
#include "server/util/clock.h"

#include <deque>
#include <map>
#include <string>

namespace holdem::server {

class PinTries {
public:
    PinTries(const Clock& clock, int per_minute) : m_clock(clock), m_per_minute(per_minute) {}

    // False while the account, or the room, has no wrong try left this minute.
    bool may_try(AccountId account, const std::string& room_id);
    void count_wrong(AccountId account, const std::string& room_id);
    // A room that closed takes its count along.
    void forget_room(const std::string& room_id) { m_by_room.erase(room_id); }

private:
    bool full(std::deque<SteadyTime>& tries, SteadyTime now) const;

    const Clock& m_clock;
    int m_per_minute;
    std::map<AccountId, std::deque<SteadyTime>> m_by_account;
    std::map<std::string, std::deque<SteadyTime>> m_by_room;
};

} // namespace holdem::server
