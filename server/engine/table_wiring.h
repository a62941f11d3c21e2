#pragma once

#include "server/engine/table_settings.h"
#include "server/rooms/room_play.h"

#include <vector>

namespace holdem::server {
class Store;
}

namespace holdem::server::engine {

// The table packets the hand engine reads, with the members each must carry, for the
// dispatcher's `register_table_event`.
std::vector<TableEventRule> table_event_rules();

// Builds a table play per room: a cryptographic shuffle, bots from `settings`, account money
// read from the store for "RebuyCheck". `store` outlives every room.
RoomPlayFactory table_play_factory(TableSettings settings, Store& store);

} // namespace holdem::server::engine
