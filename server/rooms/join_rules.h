#pragma once

// Who may take a seat now, by a join or by a room move alike: the game is open, the account's play
// is not blocked, and its previous seating was at least the join interval ago. Runs on the logic
// strand.

#include "server/session/game_control.h"
#include "server/store/store.h"
#include "server/util/clock.h"

#include <chrono>
#include <unordered_map>

namespace holdem::server {

enum class JoinRefusal { None, NoAccount, GameClosed, PlayBlocked, TooSoon };

class JoinRules {
public:
    JoinRules(Store& store, const Clock& clock, const GameControl& control,
              std::chrono::milliseconds interval)
        : m_store(store), m_clock(clock), m_control(control), m_interval(interval) {}

    JoinRefusal refusal(AccountId account) const;
    // The account is being seated: the interval counts from now.
    void seating(AccountId account) { m_last_seating[account] = m_clock.now(); }

private:
    Store& m_store;
    const Clock& m_clock;
    const GameControl& m_control;
    std::chrono::milliseconds m_interval;
    std::unordered_map<AccountId, SteadyTime> m_last_seating;
};

} // namespace holdem::server
