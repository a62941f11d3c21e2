#pragma once

// The seam between the room registry (seating, PINs, closing rooms, money in and out of a table)
// and the play inside a room (the hand engine). The registry owns each room and its seats; the play
// owns what happens to the chips while they are on the table.
//
// Threading: every call below happens on the server's logic strand, never concurrently.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::server {

using Json = nlohmann::ordered_json;
using SteadyTime = std::chrono::steady_clock::time_point;

// What a room is, fixed when the registry creates it.
struct RoomSettings {
    std::string room_id; // e.g. "Free6.3"
    std::string rank;    // a rank name of the rank table ("Free" ... "Champion")
    int max_member = 6;  // 6 or 9
    std::int64_t big_blind = 0;
    std::int64_t buy_in = 0; // the room's minimum buy-in; a join may bring up to 4x
    bool fast = false;
    bool ante = false;
    bool protected_by_pin = false;
};

// How a player came to a seat.
enum class SeatArrival {
    Joined,   // a join, with chips from the account
    TookPart, // a watcher of the room taking part ("Participation"), with chips from the account
    Booked,   // a watcher taking part through the rebuy ("Booking"): no chips until its "RebuyComplete"
};

// One seated player as the registry seated them.
struct SeatedPlayer {
    int seat = 0; // 0-based seat number, the "Room_Index" the client was given
    std::string account_id;
    std::string name;
    int character = 0;
    std::int64_t stack = 0; // chips brought to the table (already taken from the account)
    SeatArrival arrival = SeatArrival::Joined;
};

enum class SocketState { Connected, Disconnected };

// Services the registry gives a room's play.
class RoomHost {
public:
    virtual ~RoomHost() = default;

    // Outgoing events. Only seats and watchers with a bound, connected socket receive anything. The
    // table is every seat and every watcher of the room: nothing sent to it may hold hole cards
    // that a showdown has not shown.
    virtual void send_to_seat(int seat, std::string_view event, const Json& payload) = 0;
    virtual void send_to_table(std::string_view event, const Json& payload) = 0;
    virtual void send_to_table_except(int seat, std::string_view event, const Json& payload) = 0;

    // Journal a seat's committed stack (the chips that would go back to the account if the
    // hand in progress were voided now). Call it at a seat and at a rebuy.
    virtual void journal_stack(int seat, std::int64_t committed_stack) = 0;

    // A hand ended: journal the new stacks of the seats dealt in (seat, stack) and end the
    // commitments of those who left it, at once.
    virtual void settle_hand(const std::vector<std::pair<int, std::int64_t>>& stacks) = 0;

    // Take chips from the seat's account onto the table (a rebuy). Returns the amount actually
    // moved: at most `requested`, limited by the account's money; 0 when nothing could be moved.
    virtual std::int64_t take_from_account(int seat, std::int64_t requested) = 0;

    // Stand the player up: the registry asks the play for the seat's stack (via
    // `RoomPlay::unseat_player`), pays it back to the account and frees the seat.
    virtual void leave_seat(int seat) = 0;
    // As `leave_seat`, and the player stays in the room as a watcher.
    virtual void leave_seat_to_watch(int seat) = 0;

    // Move a seated player to another open public room of the same rank, size, speed and ante
    // (the event "Move_Room" with the new room), or send it to the lobby ("GoLobby") when the move
    // is refused; the stack goes back to the account either way. The buy-in is honoured within
    // the new room's bounds and the account's money.
    virtual void move_to_another_room(int seat, std::int64_t requested_buy_in) = 0;

    // Record a finished hand's outcome for the account of a seat (wins/losses and experience).
    virtual void record_result(int seat, bool won) = 0;

    virtual SteadyTime now() const = 0;
    virtual const RoomSettings& settings() const = 0;
};

// What a player stood up from a seat takes along: `stack` back to the account now, and
// `committed_to_hand`, the chips already in a hand that goes on without the player. Those stay
// journalled until the hand ends, and go back to the account if it never does.
struct LeftSeat {
    std::int64_t stack = 0;
    std::int64_t committed_to_hand = 0;
};

// One event for a single receiver, as the play answers a watcher.
struct RoomEvent {
    std::string_view name;
    Json payload;
};

// The play inside one room.
class RoomPlay {
public:
    virtual ~RoomPlay() = default;

    // A player has been seated (money already moved from the account to `player.stack`). A watcher
    // who took the seat (`player.arrival`) is announced to the table as taking part.
    virtual void seat_player(const SeatedPlayer& player) = 0;

    // The registry stands a player up ("Room Exit", which the dispatcher handles itself, a room
    // move, a revoked session, an operator action, a seat whose socket did not come back). May
    // be called from within `handle_table_event` when the play itself calls `leave_seat`.
    // A hand in progress treats the seat as folded and keeps what the seat has already put in
    // the pot.
    virtual LeftSeat unseat_player(int seat) = 0;

    // The seat's socket went away or came back (a "Re_Connect" rebinds it).
    virtual void socket_changed(int seat, SocketState state) = 0;

    // A table event from the seat's own socket, already validated by the dispatcher.
    virtual void handle_table_event(int seat, std::string_view event, const Json& payload) = 0;

    // A watcher holds no seat and is seen by nobody; it hears what the whole table hears. This is
    // what the watcher alone is answered to a table packet the session lets a watcher send, and to
    // "PlayerList" also when its socket comes back. Its "Room_Index" is the table size.
    virtual std::vector<RoomEvent> answer_watcher(std::string_view event) = 0;

    // Called on the logic strand regularly (at least every 100 ms) with the injected clock.
    virtual void advance(SteadyTime now) = 0;

    // The room closes (operator, or server shutdown): void the hand in progress and return
    // every seat's committed stack. The registry pays them back, and the commitments of those
    // who left the void hand, and sends "GoLobby".
    virtual std::vector<std::pair<int, std::int64_t>> close_room() = 0;

    // Stacks for the room list and "RequestUserList" (seat, current stack).
    virtual std::optional<std::int64_t> stack_of(int seat) const = 0;
};

using RoomPlayFactory = std::function<std::unique_ptr<RoomPlay>(RoomHost& host)>;

} // namespace holdem::server
