/*
 * Moves accounts between watching a room, sitting in it and being gone from it. A watcher is
 * recorded twice, in the room's own map and in m_watched_room_of_account, and both records are
 * written and erased together so that either leads to the other. An account comes in from outside
 * through watch, or from a seat through leave_to_watch. offer_buy_in stores whether the account
 * can afford a seat, and take_part reads that for a booking, moves the money, drops the watcher
 * and fills the seat.
 */
#include "common/json_text.h"
#include "common/log.h"
#include "common/protocol/event_names.h"
#include "server/rooms/room.h"
#include "server/rooms/room_registry.h"

#include <algorithm>

// Watchers of a room: how a player comes to watch, what it is sent, how it stops, and how it takes
// a seat of the room it watches.

namespace holdem::server {

using Json = nlohmann::ordered_json;

JoinResult RoomRegistry::watch(Room& room, const JoinRequest& request) {
    const auto& settings = room.settings();
    // Comes before the new records are written, so that it acts on the account's old place and not
    // on the one made below.
    leave(request.account);
    RoomWatcher watcher;
    watcher.connection = request.connection;
    watcher.character = request.character;
    room.watchers()[request.account] = watcher;
    m_watched_room_of_account[request.account] = settings.room_id;
    log_info("rooms: account " + std::to_string(request.account) + " watches " + settings.room_id);
    // The table size stands in for the seat index and means no seat: 6 in a room for six, whose
    // seats end at 5.
    return {JoinOutcome::Watching, settings.room_id, settings.max_member, 0, settings.fast, settings.ante};
}

void RoomRegistry::leave_to_watch(AccountId account, const std::string& room_id) {
    auto room = find(room_id);
    const auto seat = room ? room->seat_of(account) : std::nullopt;
    if (!seat)
        return;
    // A copy, because the connection and the time of disconnection are still needed after stand_up
    // has given up the seat.
    const SeatOccupant who = *room->occupant(*seat);
    const auto left = stand_up(account);
    RoomWatcher watcher;
    watcher.connection = who.connection;
    watcher.disconnected_at = who.disconnected_at;
    watcher.character = who.character;
    // Kept for take_part, which brings this stack back to the table; a 0 is raised there to the
    // room's buy-in.
    watcher.stood_up_with = left ? left->stack : 0;
    room->watchers()[account] = watcher;
    m_watched_room_of_account[account] = room_id;
    log_info("rooms: account " + std::to_string(account) + " stood up to watch " + room_id);
}

void RoomRegistry::stop_watching(AccountId account) {
    auto it = m_watched_room_of_account.find(account);
    if (it == m_watched_room_of_account.end())
        return;
    // The room may already be gone; the account's own record is erased all the same.
    if (auto room = find(it->second))
        room->watchers().erase(account);
    log_info("rooms: account " + std::to_string(account) + " stopped watching " + it->second);
    m_watched_room_of_account.erase(it);
}

void RoomRegistry::send_to_watcher(const RoomWatcher& watcher, const std::vector<RoomEvent>& events) {
    // Events for a watcher without a connection are dropped, not kept for its return.
    if (!watcher.connection)
        return;
    for (const RoomEvent& event : events)
        m_outbox.emit(*watcher.connection, event.name, event.payload);
}

void RoomRegistry::send_watchers_to_lobby(Room& room) {
    for (const auto& [account, watcher] : room.watchers()) {
        if (watcher.connection)
            send_to_watcher(watcher, {{protocol::event::GoLobby, Json::object()}});
        else
            m_lost_places.insert(account);
        m_watched_room_of_account.erase(account);
    }
    // Cleared after the loop, which walks this same map. Watchers without a connection were noted
    // in m_lost_places, since no event could reach them.
    room.watchers().clear();
}

void RoomRegistry::offer_buy_in(AccountId account, Room& room) {
    // The account must be watching this room, or at() throws. The reference makes the flag set
    // below last until take_part reads it.
    RoomWatcher& watcher = room.watchers().at(account);
    const auto found = m_store.find_account(account);
    const std::int64_t money = found ? found->money : 0;
    watcher.buy_in_offered = money >= room.settings().buy_in;
    send_to_watcher(watcher,
                    {{protocol::event::RebuyCheck, {{"Money", money}, {"Enable", watcher.buy_in_offered}}}});
}

void RoomRegistry::take_part(AccountId account, Room& room, const Json& payload) {
    const std::string wanted = json_text(payload, "Participation");
    const bool booking = wanted == "Booking";
    if (!booking && wanted != "Participation") {
        // A watcher holds no seat to sit out of or to stand up from.
        log_debug("rooms: a watcher's \"" + wanted.substr(0, 32) + "\" changes nothing");
        return;
    }
    const RoomSettings& settings = room.settings();
    // A copy, because stop_watching erases the entry while its character and connection are still
    // to be used for the seat.
    const RoomWatcher watcher = room.watchers().at(account);
    const auto found = m_store.find_account(account);
    if (!found)
        return;
    if (booking && !watcher.buy_in_offered) {
        log_warning("rooms: account " + std::to_string(account) + " booked a seat with no buy-in offered");
        return;
    }
    const auto seat = room.free_seat();
    if (!seat || m_join_rules.refusal(account) != JoinRefusal::None) {
        // "Index" of the table size: no seat for the watcher now.
        send_to_watcher(watcher, {{protocol::event::Change_ParticipationType,
                                   {{"Index", settings.max_member},
                                    {"ParticipationType", wanted},
                                    {"Name", found->player_name},
                                    {"Money", 0},
                                    {"PrevIndex", settings.max_member}}}});
        return;
    }
    // "Participation" brings the stack the player stood up with, within the room's buy-in range
    // and the account's money; "Booking" brings nothing until its "RebuyComplete".
    std::int64_t stack = 0;
    if (!booking) {
        if (found->money < settings.buy_in) {
            send_to_watcher(watcher,
                            {{protocol::event::RebuyCheck, {{"Money", found->money}, {"Enable", false}}}});
            return;
        }
        // The money check above keeps the upper bound from falling under the buy-in through lack
        // of money, as std::clamp needs. With a buy-in of 1000 and 1500 in the account, a stack of
        // 300 becomes 1000.
        stack = std::clamp(watcher.stood_up_with, settings.buy_in,
                           std::min(settings.buy_in * max_buy_in_multiple, found->money));
        if (m_store.take_to_table(account, settings.room_id, stack) != MoneyMove::Done) {
            log_error("rooms: could not take the buy-in of account " + std::to_string(account));
            return;
        }
    } else if (!m_store.open_table_stack(account, settings.room_id)) {
        log_error("rooms: could not journal the booked seat of account " + std::to_string(account));
        return;
    }
    // Reached only once the store has accepted the move, so a failed one leaves the player
    // watching as before.
    stop_watching(account);
    room.occupant(*seat) = SeatOccupant{account, found->player_name, watcher.character, watcher.connection,
                                        watcher.disconnected_at};
    m_room_of_account[account] = settings.room_id;
    m_join_rules.seating(account);
    log_info("rooms: watcher " + std::to_string(account) + " took seat " + std::to_string(*seat) + " in " +
             settings.room_id + (booking ? " (booked)" : ""));
    // The play hears of the player last, when the seat and the account's room are already
    // recorded.
    room.play().seat_player(SeatedPlayer{*seat, std::to_string(account), found->player_name,
                                         watcher.character, stack,
                                         booking ? SeatArrival::Booked : SeatArrival::TookPart});
}

} // namespace holdem::server
