#pragma once

#include "common/cards.h"
#include "server/engine/hand.h"
#include "server/rooms/room_play.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace holdem::server::table {

// One finished hand as the hand history keeps it. Hidden cards are kept here but only ever
// written out for their owner or when they were shown at the showdown.
struct HandLogEntry {
    struct Player {
        std::string account;
        long long user_number = 0; // the seat-independent number the history names players by
        std::string name;
        std::array<Card, 2> hole{};
        bool shown = false;
        engine::Chips result = 0; // net chips won or lost in the hand
    };
    std::int64_t key = 0;
    std::string time;
    std::vector<Card> board;
    std::vector<Player> players; // ascending user numbers
    std::vector<long long> winners;
    engine::Chips pot = 0;
    // The action log with every card hidden that was not shown; names and words only.
    std::vector<std::string> detail;
};

// Builds the entry of a finished hand. `players` are the players dealt in, by seat.
HandLogEntry make_log_entry(const engine::Hand& hand, const std::map<int, SeatedPlayer>& players,
                            std::int64_t key, std::string time);

// The user number of an account id: its decimal value; bots get numbers of their own.
long long user_number_of(const std::string& account);

// The "GameLog" object for one asker: the asker's own cards always, another player's only when
// shown; "UserHandCard" and "Result" list the same players in ascending order.
nlohmann::ordered_json game_log_for(const HandLogEntry& entry, const std::string& asker);

// The recent hands of every account, newest first, for "PlayerGameLog/LoadHoldemLog.php".
class HandLogBook {
public:
    explicit HandLogBook(std::size_t per_account = 30) : m_per_account(per_account) {}

    void record(HandLogEntry entry);
    // {"LoadHoldemLog": {"retCode": 1, "GameData": [{"Primary_key", "GameLog"}, ...]}}
    nlohmann::ordered_json load_holdem_log(const std::string& account) const;
    std::int64_t next_key() { return ++m_last_key; }

private:
    std::size_t m_per_account;
    std::int64_t m_last_key = 0;
    std::map<std::string, std::deque<std::shared_ptr<const HandLogEntry>>> m_by_account;
};

} // namespace holdem::server::table
