#pragma once

#include "server/engine/types.h"

#include <chrono>
#include <map>
#include <string>

namespace holdem::server::table {

// Rules that differ between table kinds (a tournament table sets its own).
struct TableRules {
    // Cash tables deal in only seats that cover the big blind and the ante, so blinds are whole.
    bool deal_only_covered_seats = true;
    bool rebuys = true;
    // The ante per seat on an ante table, as a fraction of the big blind.
    int ante_per_big_blinds_divisor = 10;
};

// Timing of a table. Tests set the waits to zero and drive the injected clock.
struct TableTiming {
    // Beyond the client's own turn clock (8 s fast, 13 s normal), so the client's fold arrives first.
    std::chrono::milliseconds turn_extra{1000};
    // The most the table waits for "Set Blind", "GameStart" and "RoundStart" from dealt-in clients.
    std::chrono::milliseconds handshake_bound{4000};
    // After the first "Ready" of a hand, the most the table waits for the other seated players.
    std::chrono::milliseconds ready_bound{8000};
    std::chrono::milliseconds pause_between_hands{0};
    std::chrono::milliseconds bot_think{1500};
};

struct TableSettings {
    TableRules rules;
    TableTiming timing;
    // Bots kept at the table while at least one person sits (never more than the free seats);
    // `bots_by_rank`, when it names the room's rank, overrides the count for that rank.
    int bots = 0;
    std::map<std::string, int, std::less<>> bots_by_rank;
};

} // namespace holdem::server::table
