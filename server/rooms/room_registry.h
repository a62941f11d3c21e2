#pragma once

// Every open cash room: the standing ones, open while empty, and the ones created on demand per
// rank and size; seats handed out at a join, PINs checked, money moved between accounts and
// tables, rooms closed. Runs on the logic strand.

#include "server/rooms/join_rules.h"
#include "server/rooms/pin_tries.h"
#include "server/rooms/rank_table.h"
#include "server/rooms/room_play.h"
#include "server/session/outbox.h"
#include "server/store/store.h"
#include "server/util/clock.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace holdem::server {

class Room;
struct RoomWatcher;

// OnDemand rooms go when the last player leaves; Standing rooms stay open and listed.
enum class RoomLife { OnDemand, Standing };

struct JoinRequest {
    AccountId account = 0;
    std::string name;
    int character = 0;
    ConnectionId connection = 0;
    std::string rank;
    int max_member = 6;
    std::int64_t requested_buy_in = 0;
    bool fast = false;
    bool ante = false;
    std::string pin;                    // "Join OR Creat" with a PIN creates a protected room
    std::optional<std::string> room_id; // "ChangeRoom": this room
};

// Watching: "ChangeRoom" named a full room; the player watches it from no seat, with no money moved.
enum class JoinOutcome { Seated, Watching, InsufficientMoney, Fail, WrongPassword };

struct JoinResult {
    JoinOutcome outcome = JoinOutcome::Fail;
    std::string room_id;
    int seat = 0; // a watcher's is the table size
    std::int64_t stack = 0;
    bool fast = false;
    bool ante = false;
};

enum class PinCheck { Open, Correct, Wrong };

struct SeatLocation {
    std::string room_id;
    int seat = 0;
};

struct RoomRules {
    std::chrono::milliseconds seat_grace{30000}; // a seat whose socket went away waits this long
    std::chrono::milliseconds join_interval{1000};
    int pin_tries_per_minute = 5; // wrong PINs a minute, per account and per room
};

class RoomRegistry {
public:
    // `control` outlives the registry.
    RoomRegistry(Store& store, Outbox& outbox, const Clock& clock, RoomPlayFactory factory, RoomRules rules,
                 const GameControl& control);
    ~RoomRegistry();

    // Opens rooms that stay open and listed while empty. An operator close opens a fresh one of
    // the same kind in its place.
    void open_standing_rooms(const std::vector<StandingRoom>& rooms);

    // "Join OR Creat" (room_id empty) and "ChangeRoom" (room_id set). A "ChangeRoom" to a full room
    // of the rank asked makes the player a watcher of it.
    JoinResult join(const JoinRequest& request);

    // Stands the account up wherever it sits, paying its stack back, and ends its watching.
    void leave(AccountId account);

    // The account's socket changed (bound again after "Re_Connect", or gone). A seat or a watcher
    // whose socket came back is sent the room again before anything else.
    void socket_changed(AccountId account, std::optional<ConnectionId> connection);
    // True once, at the account's next announcement, after its seat or watching ended while its
    // socket was away (the seat grace ran out, or the room closed): its table is gone.
    bool take_lost_place(AccountId account);

    std::optional<SeatLocation> seat_of(AccountId account) const;
    // The room the account watches, with the table size for the seat: a watcher's "Room_Index".
    std::optional<SeatLocation> watching(AccountId account) const;
    PinCheck check_pin(const std::string& room_id, const std::string& pin) const;
    // A PIN offered by the account: a wrong one counts against the account and the room, and once
    // either has no wrong try left this minute every PIN is Wrong.
    PinCheck try_pin(AccountId account, const std::string& room_id, const std::string& pin);
    // What joins and room moves must pass.
    JoinRules& join_rules() { return m_join_rules; }
    bool room_exists(const std::string& room_id) const;

    // "RoomsInfo" answers: every open room (list mode), or seated players per rank (counts mode).
    nlohmann::ordered_json room_list() const;
    nlohmann::ordered_json rank_counts(int max_member) const;
    // "userInfoList" of "RequestUserList"; nullopt when the room does not exist.
    std::optional<nlohmann::ordered_json> user_list(const std::string& room_id) const;

    // Operator close: stacks back, "GoLobby" to its players. False when there is no such room.
    bool close_room(const std::string& room_id);
    // Server shutdown: every room closes.
    void close_all();

    // A table packet from a seated player goes to its seat; from a watcher (only the packets the
    // session lets a watcher send), the registry seats it ("Change_ParticipationType"), offers it
    // a buy-in ("RebuyCheck") or sends it the play's answer alone.
    void handle_table_event(AccountId account, std::string_view event, const nlohmann::ordered_json& payload);
    // "Move_Room": the seat's player stands up (stack back) and sits in another open public room
    // of the same kind, told by the event "Move_Room", when the join rules let it be seated now
    // and its money covers the buy-in; otherwise it is sent to the lobby ("GoLobby").
    void move_to_another_room(const std::string& room_id, int seat, std::int64_t requested_buy_in);

    // Seat grace periods and the plays' timers.
    void advance();

    std::vector<std::string> room_ids() const;

private:
    friend class Room;
    Room* find(const std::string& room_id) const;
    Room* find_open_room(const Rank& rank, int max_member, bool fast, bool ante,
                         const std::string& except) const;
    Room& create_room(const Rank& rank, int max_member, bool fast, bool ante, const std::string& pin,
                      RoomLife life);
    void close(const std::string& room_id);
    JoinResult seat_in(Room& room, const JoinRequest& request);
    JoinResult watch(Room& room, const JoinRequest& request);
    // Frees the account's seat and pays its stack back; what the play gave back, if it sat.
    std::optional<LeftSeat> stand_up(AccountId account);
    // The seated player stands up (stack back) and watches the same room ("Watching").
    void leave_to_watch(AccountId account, const std::string& room_id);
    void stop_watching(AccountId account);
    // A watcher's "Change_ParticipationType": "Participation" or "Booking" takes a free seat.
    void take_part(AccountId account, Room& room, const nlohmann::ordered_json& payload);
    // A watcher's "RebuyCheck": the account's money, and whether it covers the room's buy-in.
    void offer_buy_in(AccountId account, Room& room);
    void send_to_watcher(const RoomWatcher& watcher, const std::vector<RoomEvent>& events);
    // The room closes under its watchers: each is sent to the lobby.
    void send_watchers_to_lobby(Room& room);
    void remove_if_empty(const std::string& room_id);

    Store& m_store;
    Outbox& m_outbox;
    const Clock& m_clock;
    RoomPlayFactory m_factory;
    std::chrono::milliseconds m_seat_grace;
    JoinRules m_join_rules;
    PinTries m_pin_tries;
    std::map<std::string, std::unique_ptr<Room>> m_rooms;
    std::map<AccountId, std::string> m_room_of_account;
    std::map<AccountId, std::string> m_watched_room_of_account;
    std::set<AccountId> m_lost_places; // see take_lost_place
    int m_next_room_number = 1;
};

} // namespace holdem::server
