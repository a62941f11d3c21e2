/*
 * Builds the room list in two steps: `read_rooms` turns the server's answer into records, and
 * `listed_rooms` filters and sorts them for display. Neither keeps any state, so a new filter or
 * order can be applied to the same records.
 */
#include "client/lobby/room_list.h"

#include <algorithm>

namespace holdem::lobby {

std::vector<RoomInfo> read_rooms(const Json& payload) {
    std::vector<RoomInfo> rooms;
    if (!payload.is_object())
        return rooms;
    // A room's id is its key in the payload, not a field of the room.
    for (const auto& [id, room] : payload.items()) {
        if (!room.is_object())
            continue;
        rooms.push_back(RoomInfo{
            .roomid = id,
            .roomrank = json_text(room, "RoomRank"),
            .max = json_int(room, "MaxMember"),
            .current = json_int(room, "CurrentMember"),
            .buyin = json_int(room, "BuyIn"),
            .isSecret = json_bool(room, "Secret"),
            .password = json_text(room, "Password"),
            .speed = json_bool(room, "Speed"),
            .isante = json_bool(room, "IsAnte"),
        });
    }
    return rooms;
}

std::vector<RoomInfo> listed_rooms(std::vector<RoomInfo> rooms, core::MaxRoomMamberFilter filter,
                                   SortOrder order) {
    const int seats = filter == core::MaxRoomMamberFilter::Six    ? 6
                      : filter == core::MaxRoomMamberFilter::Nine ? 9
                                                                  : 0;
    // 0 stands for no seat filter; otherwise only rooms of exactly that size stay.
    if (seats != 0)
        std::erase_if(rooms, [seats](const RoomInfo& room) { return room.max != seats; });
    // Both directions compare strictly, as the sort demands. Reversing an ascending list instead
    // would turn round rooms of equal buy-in.
    std::stable_sort(rooms.begin(), rooms.end(), [order](const RoomInfo& a, const RoomInfo& b) {
        return order == SortOrder::Ascending ? a.buyin < b.buyin : a.buyin > b.buyin;
    });
    return rooms;
}

} // namespace holdem::lobby
