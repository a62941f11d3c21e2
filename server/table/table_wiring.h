#pragma once

#include "server/rooms/room_play.h"
#include "server/table/hand_log.h"
#include "server/table/play_limits.h"
#include "server/table/table_settings.h"

#include <vector>

namespace holdem::server {
class Clock;
class Store;
} // namespace holdem::server

namespace holdem::server::table {

// The table packets the hand engine reads, with the members each must carry, for the
// dispatcher's `register_table_event`.
std::vector<TableEventRule> table_event_rules();

// What every table records: the hand history and the results the playing limits count. The web
// API answers "PlayerGameLog/LoadHoldemLog.php", "Limit/Player_Limit.php" and
// "Limit/Player_LimitInfo.php" from here.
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
