#pragma once

#include "client/core/session/enums.h"
#include "common/json_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace holdem::lobby {

// One room of a "RoomsInfo" answer in room-list mode.
struct RoomInfo {
    std::string roomid;
    std::string roomrank;
    std::int32_t max = 0;
    std::int32_t current = 0;
    std::int32_t buyin = 0;
    bool isSecret = false;
    std::string password;
    bool speed = false;
    bool isante = false;
};

enum class SortOrder { Ascending, Descending };

// The rooms of the answer in payload order. A member that is not an object (an answer meant for
// the buy-in list) is no room and is skipped.
std::vector<RoomInfo> read_rooms(const Json& payload);

// The rooms the filter keeps, by buy-in; rooms of equal buy-in keep their payload order, so a
// list is the same every time it is built from the same answer.
std::vector<RoomInfo> listed_rooms(std::vector<RoomInfo> rooms, core::MaxRoomMamberFilter filter,
                                   SortOrder order);

} // namespace holdem::lobby
