#pragma once

#include "server/rooms/room_play.h"
#include "server/table/hand_log.h"
#include "server/table/play_limits.h"
#include "server/table/table_settings.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace holdem::server {
class Clock;
class Store;
} // namespace holdem::server

namespace holdem::server::table {

// The table packets the table play reads, for the dispatcher's `register_table_event`.
std::vector<std::string_view> table_packets();

// What every table records in the store: the hand history, which the web API answers
// "PlayerGameLog/LoadHoldemLog.php" from, and the results the playing limits count.
struct TableRecords {
    explicit TableRecords(LimitRule rule, HandLogBook book = HandLogBook()) : hand_log(book), limits(rule) {}
    HandLogBook hand_log;
    PlayLimits limits;
};

// Where the tables' shuffles come from. Secure: the operating system's cryptographic source, for
// every real game. A test deck: every room shuffles from this seed (and its bots decide from one
// derived from it), so that the k-th hand of a room deals the same cards to the same seating in
// every run; only a server started in test mode offers it.
struct Shuffle {
    std::optional<std::uint64_t> test_deck_seed;
};

// Builds a table play per room: the shuffle `shuffle` names, bots from `settings`, account money
// read from the store for "RebuyCheck", every finished hand into `records`. `store`, `records`
// and `clock` outlive every room.
RoomPlayFactory table_play_factory(TableSettings settings, Shuffle shuffle, Store& store,
                                   TableRecords& records, const Clock& clock);

} // namespace holdem::server::table
