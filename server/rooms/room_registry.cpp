/*
 * Seats players at cash tables, moves their chips between account and table, and opens and closes
 * the rooms. A join picks or creates a room, gives up the old place through leave(), then lets
 * seat_in() take the buy-in and hand the player to the room's play; stand_up() undoes this. A seat
 * is recorded twice, in m_room_of_account and in the room's occupant, and both must change
 * together. A play may call back into the registry while it runs, so leaving a seat never erases
 * the room; advance() clears empty rooms at its end.
 */
#include "server/rooms/room_registry.h"

#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/event_names.h"
#include "common/sio/json_guard.h"
#include "server/rooms/holding_play.h"
#include "server/rooms/room.h"
#include "server/util/secure_random.h"

#include <algorithm>

namespace holdem::server {

namespace {

// What "RoomsInfo" shows instead of a protected room's PIN.
constexpr const char* pin_marker = "****";

// Only the outcome is filled in; room, seat and stack keep their defaults, since a refusal has
// none.
JoinResult refused(JoinOutcome outcome) {
    JoinResult result;
    result.outcome = outcome;
    return result;
}

} // namespace

RoomRegistry::RoomRegistry(Store& store, Outbox& outbox, const Clock& clock, RoomPlayFactory factory,
                           RoomRules rules, const GameControl& control)
    : m_store(store), m_outbox(outbox), m_clock(clock), m_factory(std::move(factory)),
      m_seat_grace(rules.seat_grace), m_join_rules(store, clock, control, rules.join_interval),
      m_pin_tries(clock, rules.pin_tries_per_minute) {
    // With an empty factory each room gets a HoldingPlay, so Room::play() still has an object to
    // return.
    if (!m_factory)
        m_factory = [](RoomHost&) { return std::make_unique<HoldingPlay>(); };
}

// Defined here, where Room is a complete type: the header only forward declares it, and destroying
// the unique_ptr<Room> values needs the full definition.
RoomRegistry::~RoomRegistry() = default;

// The pointer does not own the room and is valid until close() or remove_if_empty() erases it.
// Null means there is no such room.
Room* RoomRegistry::find(const std::string& room_id) const {
    auto it = m_rooms.find(room_id);
    return it == m_rooms.end() ? nullptr : it->second.get();
}

bool RoomRegistry::room_exists(const std::string& room_id) const {
    return find(room_id) != nullptr;
}

// On a tie the first room in map order stays, because the comparison is strict: with 2, 4 and 4
// players seated, the first room with 4 wins. Ids sort as text, so "Free6.10" comes before
// "Free6.3". An empty `except` rules out no room, and null means that none fits.
Room* RoomRegistry::find_open_room(const Rank& rank, int max_member, bool fast, bool ante,
                                   const std::string& except) const {
    Room* best = nullptr;
    for (const auto& [id, room] : m_rooms) {
        const auto& s = room->settings();
        if (id == except || s.protected_by_pin || s.rank != rank.name || s.max_member != max_member ||
            s.fast != fast || s.ante != ante || !room->free_seat())
            continue;
        // Fill the fullest table first, so players meet.
        if (!best || room->seated_count() > best->seated_count())
            best = room.get();
    }
    return best;
}

// Standing rooms have no PIN, normal speed and no ante, so find_open_room() can offer them to
// joins that ask for neither fast play nor ante.
void RoomRegistry::open_standing_rooms(const std::vector<StandingRoom>& rooms) {
    for (const auto& standing : rooms)
        create_room(standing.rank, standing.max_member, false, false, {}, RoomLife::Standing);
}

Room& RoomRegistry::create_room(const Rank& rank, int max_member, bool fast, bool ante,
                                const std::string& pin, RoomLife life) {
    RoomSettings settings;
    // One counter serves all ranks and sizes, so an id does not come back after its room has gone,
    // and a late request with the old id cannot land in a newer room.
    settings.room_id =
        std::string(rank.name) + std::to_string(max_member) + "." + std::to_string(m_next_room_number++);
    settings.rank = rank.name;
    settings.max_member = max_member;
    settings.big_blind = rank.big_blind;
    settings.buy_in = rank.buy_in;
    settings.fast = fast;
    settings.ante = ante;
    settings.protected_by_pin = !pin.empty();
    // The factory needs the finished room as the play's host, and the room enters the map only
    // once it has its play, so find() does not return a room without one. Moving the unique_ptr
    // leaves the Room at its address, so `created` stays valid.
    auto room = std::make_unique<Room>(*this, settings, pin, life);
    room->set_play(m_factory(*room));
    auto& created = *room;
    m_rooms[settings.room_id] = std::move(room);
    log_info("rooms: created " + settings.room_id + (settings.protected_by_pin ? " (protected)" : "") +
             (life == RoomLife::Standing ? " (standing)" : ""));
    return created;
}

// A missing room and a room without a PIN both give Open; room_exists() tells them apart.
PinCheck RoomRegistry::check_pin(const std::string& room_id, const std::string& pin) const {
    auto room = find(room_id);
    if (!room || !room->settings().protected_by_pin)
        return PinCheck::Open;
    return secrets_equal(room->pin(), pin) ? PinCheck::Correct : PinCheck::Wrong;
}

PinCheck RoomRegistry::try_pin(AccountId account, const std::string& room_id, const std::string& pin) {
    const auto check = check_pin(room_id, pin);
    if (check == PinCheck::Open)
        return check;
    // Once no try is left, even the correct PIN is answered Wrong, so the answer to a further
    // guess tells nothing about the PIN. Rooms without a PIN have returned above and use up no
    // tries.
    if (!m_pin_tries.may_try(account, room_id) || check == PinCheck::Wrong) {
        m_pin_tries.count_wrong(account, room_id);
        return PinCheck::Wrong;
    }
    return check;
}

// The checks run before anything changes: rank and size, a repeated join, the PIN, a full room,
// then money. A join refused by one of them leaves the player at its present table with its stack
// untouched.
JoinResult RoomRegistry::join(const JoinRequest& request) {
    auto rank = find_rank(request.rank);
    if (!rank || (request.max_member != 6 && request.max_member != 9)) {
        log_warning("rooms: join with an unknown rank or size refused");
        return refused(JoinOutcome::Fail);
    }

    // Already seated there: the same seat again (a repeated join must not take money twice).
    if (auto current = seat_of(request.account)) {
        // Only a request that names the room counts as a repeat. The answer carries the stack now
        // on the table, not a new buy-in.
        if (request.room_id && *request.room_id == current->room_id) {
            auto room = find(current->room_id);
            auto stack = room->play().stack_of(current->seat).value_or(0);
            return {JoinOutcome::Seated,   current->room_id,     current->seat, stack,
                    room->settings().fast, room->settings().ante};
        }
    }

    // The PIN is checked before the room may be watched, so a full protected room is not shown to
    // someone without it. A named room of another rank is neither watched nor joined; the search
    // below then looks for one of the rank asked.
    Room* named = request.room_id ? find(*request.room_id) : nullptr;
    if (named && named->settings().protected_by_pin && !secrets_equal(named->pin(), request.pin))
        return refused(JoinOutcome::WrongPassword);
    // A full room is watched: no seat, so no buy-in.
    if (named && named->settings().rank == rank->name && !named->free_seat())
        return watch(*named, request);

    auto account = m_store.find_account(request.account);
    // With a buy-in of 1000, an account holding 400 and 700 at the table passes, since 1100 covers
    // it; with 500 at the table the sum is 900 and the join is refused. seat_in() checks the
    // account again once the stack has really been paid back.
    if (!account || account->money < rank->buy_in) {
        // The stack at a table the player is about to leave counts as theirs.
        auto current = seat_of(request.account);
        std::int64_t at_table = 0;
        if (current)
            at_table = find(current->room_id)->play().stack_of(current->seat).value_or(0);
        if (!account || account->money + at_table < rank->buy_in)
            return refused(JoinOutcome::InsufficientMoney);
    }

    // Three cases: a named room of the right rank is used as it is; a named room that is gone or
    // of another rank falls back to an open public one; no name and no PIN takes an open public
    // one. A PIN without a name skips the search, so it gets a new protected room.
    Room* room = nullptr;
    if (request.room_id) {
        if (named && named->settings().rank == rank->name)
            room = named;
        if (!room)
            room = find_open_room(*rank, request.max_member, request.fast, request.ante, {});
    } else if (request.pin.empty()) {
        room = find_open_room(*rank, request.max_member, request.fast, request.ante, {});
    }
    if (!room)
        room = &create_room(*rank, request.max_member, request.fast, request.ante, request.pin,
                            RoomLife::OnDemand);

    // The old stack must be back in the account before seat_in() checks and takes the buy-in, and
    // the account must have no seat when it gets the new one. `room` stays valid even if it was
    // the old table, because leaving frees the seat without erasing the room.
    leave(request.account);
    return seat_in(*room, request);
}

// The account must hold no seat when this is called, because its entry in m_room_of_account is
// overwritten. The occupant, the map and the play are touched only after the store has moved the
// money, so a refusal leaves nothing to undo.
JoinResult RoomRegistry::seat_in(Room& room, const JoinRequest& request) {
    const auto& settings = room.settings();
    auto account = m_store.find_account(request.account);
    auto seat = room.free_seat();
    if (!account || !seat)
        return refused(JoinOutcome::Fail);
    if (account->money < settings.buy_in)
        return refused(JoinOutcome::InsufficientMoney);
    // The check above keeps the lower bound at or below the upper one, which std::clamp requires.
    // If the multiple is 4, a buy-in of 1000 and an account of 2500 give an upper bound of 2500: a
    // request for 0 becomes 1000, and one for 9000 becomes 2500.
    auto upper = std::min(settings.buy_in * max_buy_in_multiple, account->money);
    auto amount = std::clamp(request.requested_buy_in, settings.buy_in, upper);
    switch (m_store.take_to_table(account->id, settings.room_id, amount)) {
    case MoneyMove::Done:
        break;
    case MoneyMove::NotEnoughMoney:
        return refused(JoinOutcome::InsufficientMoney);
    case MoneyMove::Failed:
        return refused(JoinOutcome::Fail);
    }
    // Occupant and map entry are set before the play hears of the player, so a call the play makes
    // back into the registry already finds the seat.
    room.occupant(*seat) =
        SeatOccupant{account->id, account->player_name, request.character, request.connection, {}};
    m_room_of_account[account->id] = settings.room_id;
    // The arrival is left at its default, Joined.
    room.play().seat_player(
        SeatedPlayer{*seat, std::to_string(account->id), account->player_name, request.character, amount});
    log_info("rooms: account " + std::to_string(account->id) + " seated in " + settings.room_id + " seat " +
             std::to_string(*seat));
    return {JoinOutcome::Seated, settings.room_id, *seat, amount, settings.fast, settings.ante};
}

void RoomRegistry::leave(AccountId account) {
    stop_watching(account);
    stand_up(account);
}

// Returns nullopt when the account has no seat, so it may be called for anyone.
std::optional<LeftSeat> RoomRegistry::stand_up(AccountId account) {
    auto it = m_room_of_account.find(account);
    if (it == m_room_of_account.end())
        return std::nullopt;
    // Copied because the erase destroys the string. The entry goes before the play is called: if
    // unseating leads back here for the same account, the second call finds nothing and the stack
    // is not paid twice.
    auto room_id = it->second;
    m_room_of_account.erase(it);
    auto room = find(room_id);
    if (!room)
        return std::nullopt;
    auto seat = room->seat_of(account);
    if (!seat)
        return std::nullopt;
    // The play is asked while the occupant is still in place. With a stack of 700 and 300 already
    // in a running hand, 700 goes back to the account now and the 300 is passed on as still
    // committed to the hand.
    const LeftSeat left = room->play().unseat_player(*seat);
    room->occupant(*seat).reset();
    if (!m_store.return_from_table(account, room_id, left.stack, left.committed_to_hand))
        log_error("rooms: could not pay back the stack of account " + std::to_string(account));
    log_info("rooms: account " + std::to_string(account) + " left " + room_id);
    return left;
}

bool RoomRegistry::take_lost_place(AccountId account) {
    // Asking also clears the mark, so a second call returns false until another place is lost.
    return m_lost_places.erase(account) > 0;
}

// An empty connection means that the socket went away. A seat is looked for first, and only an
// account without one is treated as a watcher.
void RoomRegistry::socket_changed(AccountId account, std::optional<ConnectionId> connection) {
    auto location = seat_of(account);
    if (!location) {
        auto watched = watching(account);
        if (!watched)
            return;
        auto room = find(watched->room_id);
        auto& watcher = room->watchers().at(account);
        // Bound before the answer below is sent, so that the answer goes to the new socket.
        watcher.connection = connection;
        if (!connection) {
            watcher.disconnected_at = m_clock.now();
            return;
        }
        send_to_watcher(watcher, room->play().answer_watcher(protocol::event::PlayerList));
        return;
    }
    auto room = find(location->room_id);
    auto& who = room->occupant(location->seat);
    // Set before the play is told, so that what it sends in response to a returning socket can
    // already reach it. disconnected_at starts the grace period that advance() measures.
    who->connection = connection;
    if (!connection)
        who->disconnected_at = m_clock.now();
    room->play().socket_changed(location->seat,
                                connection ? SocketState::Connected : SocketState::Disconnected);
}

// The map gives the room and the room gives the seat. If either no longer knows the account the
// result is nullopt, so callers may use find() on the returned id without a null check.
std::optional<SeatLocation> RoomRegistry::seat_of(AccountId account) const {
    auto it = m_room_of_account.find(account);
    if (it == m_room_of_account.end())
        return std::nullopt;
    auto room = find(it->second);
    if (!room)
        return std::nullopt;
    auto seat = room->seat_of(account);
    if (!seat)
        return std::nullopt;
    return SeatLocation{it->second, *seat};
}

std::optional<SeatLocation> RoomRegistry::watching(AccountId account) const {
    auto it = m_watched_room_of_account.find(account);
    if (it == m_watched_room_of_account.end())
        return std::nullopt;
    auto room = find(it->second);
    if (!room)
        return std::nullopt;
    // The seat number is one past the last real seat, 6 in a room with seats 0 to 5, so it must
    // not be passed to occupant().
    return SeatLocation{it->second, room->seat_count()};
}

// Rooms appear in id order, and those beyond the member limit are left out. The PIN itself is not
// sent; a protected room shows only the marker.
nlohmann::ordered_json RoomRegistry::room_list() const {
    auto list = nlohmann::ordered_json::object();
    for (const auto& [id, room] : m_rooms) {
        // A client refuses a wider object than its JSON guard allows.
        if (list.size() == sio::max_json_members)
            break;
        const auto& s = room->settings();
        list[id] = {
            {"RoomRank", s.rank},
            {"MaxMember", s.max_member},
            {"CurrentMember", room->seated_count()},
            {"BuyIn", s.buy_in},
            {"Secret", s.protected_by_pin},
            {"Password", s.protected_by_pin ? pin_marker : ""},
            {"Speed", s.fast},
            {"IsAnte", s.ante},
        };
    }
    return list;
}

nlohmann::ordered_json RoomRegistry::rank_counts(int max_member) const {
    // One counter per entry of the rank table, starting at zero, so a rank without rooms still
    // appears. Two rooms of a rank and size with 2 and 3 players add up to 5; watchers are not
    // counted.
    std::array<int, rank_table.size()> counts{};
    for (const auto& [id, room] : m_rooms) {
        const auto& s = room->settings();
        auto rank = find_rank(s.rank);
        if (rank && s.max_member == max_member)
            counts[static_cast<std::size_t>(rank->index)] += room->seated_count();
    }
    return {{"Counts", counts}};
}

std::optional<nlohmann::ordered_json> RoomRegistry::user_list(const std::string& room_id) const {
    auto room = find(room_id);
    if (!room)
        return std::nullopt;
    auto users = nlohmann::ordered_json::array();
    // Free seats are skipped, so a position in the list is not a seat number: players in seats 0
    // and 3 become entries 0 and 1. A room with nobody seated gives an empty array, not nullopt.
    for (int seat = 0; seat < room->seat_count(); ++seat) {
        const auto& who = room->occupant(seat);
        if (!who)
            continue;
        users.push_back({{"userCharacter", who->character},
                         {"userName", who->name},
                         {"userMoney", room->play().stack_of(seat).value_or(0)}});
    }
    return users;
}

bool RoomRegistry::close_room(const std::string& room_id) {
    auto room = find(room_id);
    if (!room)
        return false;
    // Life and settings are copied because close() destroys the room, and the replacement is built
    // from them. It gets a new id.
    const auto life = room->life();
    const auto settings = room->settings();
    close(room_id);
    if (life == RoomLife::Standing) {
        auto rank = find_rank(settings.rank);
        create_room(*rank, settings.max_member, settings.fast, settings.ante, {}, RoomLife::Standing);
    }
    return true;
}

// The play voids its hand first, then money goes back, then players and watchers are told, and the
// room is erased last because all the earlier steps use it. room_id is still read after the erase,
// so it must not refer to a string inside the room or its map entry.
void RoomRegistry::close(const std::string& room_id) {
    auto it = m_rooms.find(room_id);
    if (it == m_rooms.end())
        return;
    auto& room = *it->second;
    auto stacks = room.play().close_room();
    for (const auto& [seat, stack] : stacks) {
        // A reported seat that is out of range or has no occupant has no account to pay.
        if (seat < 0 || seat >= room.seat_count() || !room.occupant(seat))
            continue;
        auto account = room.occupant(seat)->account;
        if (!m_store.return_from_table(account, room_id, stack))
            log_error("rooms: could not pay back the stack of account " + std::to_string(account));
    }
    // Pays those who stood up during the hand that was just voided; they no longer have a seat, so
    // the loop above cannot reach them.
    if (!m_store.return_hand_commitments(room_id))
        log_error("rooms: could not pay back the hand commitments in " + room_id);
    for (int seat = 0; seat < room.seat_count(); ++seat) {
        auto& who = room.occupant(seat);
        if (!who)
            continue;
        // A seat the play did not report still has its journalled stack; pay that back.
        for (const auto& entry : m_store.table_stacks())
            if (entry.account == who->account && entry.room_id == room_id)
                m_store.return_from_table(entry.account, room_id, entry.stack);
        // A player without a socket cannot be sent "GoLobby", so the loss is remembered until
        // take_lost_place() asks for it.
        if (who->connection)
            m_outbox.emit(*who->connection, protocol::event::GoLobby, nlohmann::ordered_json::object());
        else
            m_lost_places.insert(who->account);
        m_room_of_account.erase(who->account);
        who.reset();
    }
    send_watchers_to_lobby(room);
    m_rooms.erase(it);
    m_pin_tries.forget_room(room_id);
    log_info("rooms: closed " + room_id);
}

// Uses close() rather than close_room(), which would open a new standing room for each one closed.
// The ids are a copy, since every close changes the map.
void RoomRegistry::close_all() {
    for (const auto& id : room_ids())
        close(id);
}

// An account with a seat is handled as a player even if it is also recorded as a watcher. An
// account with neither is ignored.
void RoomRegistry::handle_table_event(AccountId account, std::string_view event,
                                      const nlohmann::ordered_json& payload) {
    if (auto location = seat_of(account)) {
        find(location->room_id)->play().handle_table_event(location->seat, event, payload);
        return;
    }
    auto watched = watching(account);
    if (!watched)
        return;
    auto& room = *find(watched->room_id);
    // The next two events concern a seat or the account's money, which the registry handles
    // itself; other events from a watcher go to the play.
    if (event == protocol::event::Change_ParticipationType) {
        take_part(account, room, payload);
        return;
    }
    if (event == protocol::event::RebuyCheck) {
        offer_buy_in(account, room);
        return;
    }
    const RoomWatcher watcher = room.watchers().at(account);
    send_to_watcher(watcher, room.play().answer_watcher(event));
}

// The play can call this through its host while it is still running, so the old room is left
// standing even if this empties it.
void RoomRegistry::move_to_another_room(const std::string& room_id, int seat, std::int64_t requested_buy_in) {
    auto from = find(room_id);
    if (!from || seat < 0 || seat >= from->seat_count() || !from->occupant(seat))
        return;
    // Copied because leave() resets the occupant, while the name, character and connection are
    // still needed for the new seat.
    const SeatOccupant who = *from->occupant(seat);
    const RoomSettings s = from->settings();
    const auto rank = find_rank(s.rank);
    // A move seats the player anew: it passes what a join passes. Refused or not, the player
    // stands up here first, so a refusal sends it to the lobby with its stack back.
    const bool may_join = rank && m_join_rules.refusal(who.account) == JoinRefusal::None;
    leave(who.account);
    // Read after leave(), so the money includes the returned stack: 300 in the account and 900
    // from the table cover a buy-in of 1000.
    const auto account = m_store.find_account(who.account);
    if (!may_join || !account || account->money < rank->buy_in) {
        log_info("rooms: account " + std::to_string(who.account) + " may not move now, sent to the lobby");
        if (who.connection)
            m_outbox.emit(*who.connection, protocol::event::GoLobby, nlohmann::ordered_json::object());
        return;
    }
    // The old room is excluded, since it now has a free seat and could otherwise be chosen again.
    Room* target = find_open_room(*rank, s.max_member, s.fast, s.ante, room_id);
    if (!target)
        target = &create_room(*rank, s.max_member, s.fast, s.ante, {}, RoomLife::OnDemand);
    // Speed and ante are not filled in because seat_in() takes them from the target room. The
    // requested buy-in is passed on as it came, and seat_in() brings it within bounds.
    JoinRequest request;
    request.account = who.account;
    request.name = who.name;
    request.character = who.character;
    request.connection = who.connection.value_or(0);
    request.rank = s.rank;
    request.max_member = s.max_member;
    request.requested_buy_in = requested_buy_in;
    m_join_rules.seating(who.account);
    const auto result = seat_in(*target, request);
    if (result.outcome != JoinOutcome::Seated) {
        if (who.connection)
            m_outbox.emit(*who.connection, protocol::event::GoLobby, nlohmann::ordered_json::object());
        return;
    }
    if (!who.connection) {
        target->occupant(result.seat)->connection.reset();
        return;
    }
    // The stack reported is the amount actually taken, which can differ from the buy-in requested.
    m_outbox.emit(*who.connection, protocol::event::Move_Room,
                  {{"Room_ID", result.room_id}, {"Room_Index", result.seat}, {"User_Chips", result.stack}});
}

// Lost seats and watchers are cleared before the plays run, so a play does not act for a player
// whose time is up. Empty rooms go last.
void RoomRegistry::advance() {
    auto now = m_clock.now();
    // Accounts are collected first and removed afterwards, so the seats do not change during the
    // scan. With a grace period of 30 seconds, a socket lost at second 100 costs the seat at the
    // first call from second 130 on.
    std::vector<AccountId> expired;
    for (const auto& [id, room] : m_rooms) {
        for (int seat = 0; seat < room->seat_count(); ++seat) {
            const auto& who = room->occupant(seat);
            if (who && !who->connection && now - who->disconnected_at >= m_seat_grace)
                expired.push_back(who->account);
        }
    }
    for (auto account : expired) {
        log_info("rooms: account " + std::to_string(account) + " did not come back, seat freed");
        leave(account);
        m_lost_places.insert(account);
    }
    // Watchers are collected separately because removing one while walking the same map could
    // invalidate the iterator.
    std::vector<AccountId> gone_watchers;
    for (const auto& [id, room] : m_rooms)
        for (const auto& [account, watcher] : room->watchers())
            if (!watcher.connection && now - watcher.disconnected_at >= m_seat_grace)
                gone_watchers.push_back(account);
    for (auto account : gone_watchers) {
        stop_watching(account);
        m_lost_places.insert(account);
    }
    // The ids are a snapshot, since a play may move a player and so create a room. Such a room
    // gets its first advance on the next call, and each id is looked up again in case its room has
    // gone.
    for (const auto& id : room_ids()) {
        auto room = find(id);
        if (room)
            room->play().advance(now);
    }
    // Empty rooms go; removal waits until here so no play is destroyed while it runs.
    for (const auto& id : room_ids())
        remove_if_empty(id);
}

void RoomRegistry::remove_if_empty(const std::string& room_id) {
    auto room = find(room_id);
    // Watchers do not keep a room open: once the last seat is empty they are sent to the lobby and
    // the room goes.
    if (!room || room->seated_count() > 0 || room->life() == RoomLife::Standing)
        return;
    // A hand the bots were still playing is void: those who left it get their chips back.
    room->play().close_room();
    send_watchers_to_lobby(*room);
    // Comes after the play has voided the hand, so that a commitment is not paid back while its
    // hand could still be decided.
    if (!m_store.return_hand_commitments(room_id))
        log_error("rooms: could not pay back the hand commitments in " + room_id);
    m_rooms.erase(room_id);
    m_pin_tries.forget_room(room_id);
    log_info("rooms: removed empty room " + room_id);
}

// Returns copies of the ids, so callers can erase rooms inside their loop and still use the id
// afterwards.
std::vector<std::string> RoomRegistry::room_ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, room] : m_rooms)
        ids.push_back(id);
    return ids;
}

} // namespace holdem::server
