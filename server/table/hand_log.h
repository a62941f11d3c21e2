#pragma once

#include "common/cards.h"
#include "server/engine/hand.h"
#include "server/rooms/room_play.h"
#include "server/util/time_zone.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::server {
class Store;
}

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
    std::int64_t played_at = 0; // unix seconds, the end of the hand
    std::vector<Card> board;
    std::vector<Player> players; // ascending user numbers
    std::vector<long long> winners;
    engine::Chips pot = 0;
    // The action log with every card hidden that was not shown; names and words only. Street lines
    // carry "******" so that the client shows each as one line; action lines begin with the
    // player's nickname.
    std::vector<std::string> detail;
};

// Builds the entry of a finished hand. `players` are the players dealt in, by seat.
HandLogEntry make_log_entry(const engine::Hand& hand, const std::map<int, SeatedPlayer>& players,
                            std::int64_t played_at);

// The user number of an account id: its decimal value; bots get numbers of their own.
long long user_number_of(const std::string& account);

// The "GameLog" object for one asker: the asker's own cards always, another player's only when
// shown; "UserHandCard", "UserName" and "Result" list the same players in ascending order; "Time"
// in ISO 8601 in `zone`.
nlohmann::ordered_json game_log_for(const HandLogEntry& entry, const std::string& asker, UtcOffset zone);

// An entry as the store keeps it, and back (nullopt for a record this server did not write).
std::string hand_record(const HandLogEntry& entry);
std::optional<HandLogEntry> read_hand_record(std::string_view record, std::int64_t played_at);

// The hands of every account dealt into them, in the store, newest first, for
// "PlayerGameLog/LoadHoldemLog.php".
class HandLogBook {
public:
    explicit HandLogBook(std::size_t per_account = 30, UtcOffset zone = {})
        : m_per_account(per_account), m_zone(zone) {}

    // Kept for every account dealt in (bots keep none), each keeping its newest `per_account`.
    void record(Store& store, const HandLogEntry& entry) const;
    // {"LoadHoldemLog": {"retCode": 1, "GameData": [{"Primary_key", "GameLog"}, ...]}}
    nlohmann::ordered_json load_holdem_log(Store& store, const std::string& account) const;

private:
    std::size_t m_per_account;
    UtcOffset m_zone;
};

} // namespace holdem::server::table
