#pragma once

#include "server/rooms/room_play.h"
#include "server/table/hand_log.h"
#include "server/table/play_limits.h"
#include "server/table/table_settings.h"

#include <string_view>
#include <vector>

namespace holdem::server {
class Clock;
class Store;
} // namespace holdem::server

namespace holdem::server::table {

// The table packets the table play reads, for the dispatcher's `register_table_event`.
std::vector<std::string_view> table_packets();

// What every table records: the hand history, which the web API answers
// "PlayerGameLog/LoadHoldemLog.php" from, and the results the playing limits count in the store.
struct TableRecords {
    explicit TableRecords(LimitRule rule) : limits(rule) {}
    HandLogBook hand_log;
    PlayLimits limits;
};

// Builds a table play per room: a cryptographic shuffle, bots from `settings`, account money
// read from the store for "RebuyCheck", every finished hand into `records`. `store`, `records`
// and `clock` outlive every room.
RoomPlayFactory table_play_factory(TableSettings settings, Store& store, TableRecords& records,
                                   const Clock& clock);

} // namespace holdem::server::table
