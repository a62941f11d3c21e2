/*
 * Takes packets from connections through a chain of checks and hands them to a session handler or
 * to the play at a table. on_event checks the rate, the contract, the binding, the payload and
 * then identity and seat, and the handlers rely on this, for example when they dereference the
 * state's account. A binding is held in two directions, in the connection's state and in
 * m_connection_of_account. on_announce sets both, and disconnecting, revoking or closing by the
 * operator undoes them. Pings fall due only through calls of advance.
 */
#include "server/session/dispatcher.h"

#include "common/log.h"
#include "common/protocol/codes.h"
#include "common/protocol/event_names.h"
#include "server/session/payload.h"

#include <algorithm>
#include <map>

namespace holdem::server {

namespace {

using Json = nlohmann::ordered_json;
namespace event = protocol::event;
using protocol::ClientPacket;
using protocol::Reader;
using protocol::SeatRule;

// How many broadcast texts are kept to recognise a client's "NoticeSend" as an echo of one. The
// 33rd broadcast pushes out the first.
constexpr std::size_t notices_remembered = 32;
// How long after a mail was sent its sender's "SendMessage" is still relayed.
constexpr std::chrono::minutes mail_relay_window{1};

std::string id_text(AccountId id) {
    return std::to_string(id);
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Packets whose "Name" names somebody else by design: the addressee, the new nickname.
bool names_another_player(std::string_view packet) {
    return packet == event::SendMessage || packet == event::Socket_Players_Name_Change;
}

// Both requests are answered with the same event, Join_OR_Creat, so refuse can treat them alike.
bool is_join(std::string_view packet) {
    return packet == event::Join_OR_Creat || packet == event::ChangeRoom;
}

// What a watcher may send: the room's state, leaving, the reads about the room that the client's
// between-hands sequence waits on, and taking a seat (directly or through the buy-in offer).
// Anything else acts for a seat it does not hold.
bool watcher_may_send(std::string_view packet) {
    return packet == event::PlayerList || packet == event::Room_Exit || packet == event::RoomTableClear ||
           packet == event::IsChangeRoom || packet == event::IsTournamentEnd ||
           packet == event::Change_ParticipationType || packet == event::RebuyCheck;
}

Json confirmed() {
    return {{"RetCode", protocol::code(protocol::SessionCode::Confirmed)}};
}

} // namespace

Dispatcher::Dispatcher(SessionSettings settings, Accounts& accounts, RoomRegistry& rooms, Outbox& outbox,
                       const Clock& clock, GameControl& control)
    : m_settings(std::move(settings)), m_accounts(accounts), m_rooms(rooms), m_outbox(outbox), m_clock(clock),
      m_control(control) {}

// A table packet must be registered here before it arrives, or on_event drops it even though the
// contract declares it. A name that is unknown, or that the contract gives to another reader, is
// logged and left out.
void Dispatcher::register_table_event(std::string_view name) {
    const ClientPacket* packet = protocol::find_client_packet(name);
    if (!packet || packet->reader != Reader::Table) {
        log_error("session: " + quoted(name) + " is not a table packet of the contract, not registered");
        return;
    }
    m_table_events.emplace(name);
}

void Dispatcher::on_connected(ConnectionId connection) {
    // Creates the state that on_event looks for; events of a connection without one are ignored.
    // No account is bound until an announcement succeeds.
    auto& state = m_connections[connection];
    // The first ping falls due one full interval after connecting, not at the next advance.
    state.next_app_ping = m_clock.now() + m_settings.app_ping_interval;
    m_outbox.emit(connection, event::Redis_CONNECT, confirmed());
}

void Dispatcher::on_disconnected(ConnectionId connection) {
    auto it = m_connections.find(connection);
    if (it == m_connections.end())
        return;
    if (it->second.account) {
        auto account = *it->second.account;
        auto bound = m_connection_of_account.find(account);
        // An account may have moved to a newer connection. The late end of the old one must then
        // neither erase the new binding nor report the player as gone.
        if (bound != m_connection_of_account.end() && bound->second == connection) {
            m_connection_of_account.erase(bound);
            m_rooms.socket_changed(account, std::nullopt);
        }
    }
    m_connections.erase(it);
}

// Counts packets in windows of one second, each opened by the first packet that comes a second or
// more after the last window began. With a limit of 20, packets 1 to 20 pass, the 21st is dropped
// with a warning, 22 to 80 are dropped silently and the 81st closes the connection. The tests for
// equality make the warning and the closing happen once per window, not once per packet.
bool Dispatcher::within_rate(ConnectionId connection, ConnectionState& state) {
    auto now = m_clock.now();
    if (now - state.window_start >= std::chrono::seconds(1)) {
        state.window_start = now;
        state.packets_in_window = 0;
    }
    ++state.packets_in_window;
    if (state.packets_in_window <= m_settings.max_packets_per_second)
        return true;
    if (state.packets_in_window == m_settings.max_packets_per_second + 1)
        log_warning("session: connection " + std::to_string(connection) +
                    " is over its packet rate, dropping");
    if (state.packets_in_window == 4 * m_settings.max_packets_per_second + 1) {
        log_warning("session: connection " + std::to_string(connection) + " flooded, closing");
        m_outbox.close(connection);
    }
    return false;
}

void Dispatcher::on_event(ConnectionId connection, const std::string& name, const Json& args) {
    auto it = m_connections.find(connection);
    if (it == m_connections.end())
        return;
    auto& state = it->second;
    // Runs before the name is looked up, so unknown and malformed packets use up the allowance
    // too.
    if (!within_rate(connection, state))
        return;

    // The client chooses this name, so at most 64 characters of it reach the log.
    const std::string shown = quoted(std::string_view(name).substr(0, 64));
    const ClientPacket* packet = protocol::find_client_packet(name);
    if (!packet) {
        log_warning("session: unknown event " + shown + " dropped");
        return;
    }
    // Past this point the account is set for every packet except the unbound ones. The checks and
    // handlers below dereference it without testing again.
    if (packet->reader != Reader::Unbound && !state.account) {
        log_warning("session: " + shown + " from an unbound connection dropped");
        return;
    }
    if (packet->reader == Reader::Nobody) {
        log_debug("session: " + shown + " is not served yet, dropped");
        return;
    }
    // What follows reads the checked payload and not the raw args. The fault text goes to the log
    // and is not sent to the client.
    const CheckedPayload checked = checked_payload(args, *packet);
    if (!checked.payload) {
        log_warning("session: malformed " + shown + " (" + checked.fault + ") dropped");
        refuse(connection, state, *packet, Refusal::Malformed);
        return;
    }
    const Json& payload = *checked.payload;
    // Unbound packets skip both checks, as there may be no account yet to compare with. For the
    // others identity comes first, and a mismatch there spares the seat lookup.
    if (packet->reader != Reader::Unbound) {
        if (!identity_matches(state, payload, name) || !seat_matches(state, *packet, payload)) {
            refuse(connection, state, *packet, Refusal::NotTheSenders);
            return;
        }
    }
    if (packet->reader == Reader::Table) {
        if (!m_table_events.contains(name)) {
            log_warning("session: table event " + shown + " that no table play reads, dropped");
            return;
        }
        // Table packets end here and never reach the session handlers.
        return on_table_event(connection, state, name, payload);
    }

    auto handler = session_handlers().find(packet->name);
    if (handler == session_handlers().end()) {
        log_error("session: " + shown + " is declared for the session but has no handler");
        return;
    }
    (this->*handler->second)(connection, state, payload);
}

// Built once, on the first call, and used both for dispatch and by packets_read, so a handler
// added here shows up in both. The keys are views that own no text, so the names behind them must
// live as long as the program.
const std::map<std::string_view, Dispatcher::Handler>& Dispatcher::session_handlers() {
    static const std::map<std::string_view, Handler> handlers = {
        {event::VersionCheck, &Dispatcher::on_version_check},
        {event::Pong, &Dispatcher::on_pong},
        {event::USER_CONNECT, &Dispatcher::on_user_connect},
        {event::Re_Connect, &Dispatcher::on_re_connect},
        {event::Money_Check, &Dispatcher::on_money_check},
        {event::RoomsInfo, &Dispatcher::on_rooms_info},
        {event::RequestUserList, &Dispatcher::on_request_user_list},
        {event::Join_OR_Creat, &Dispatcher::on_join_or_create},
        {event::ChangeRoom, &Dispatcher::on_change_room},
        {event::Room_Exit, &Dispatcher::on_room_exit},
        {event::NoticeSend, &Dispatcher::on_notice_send},
        {event::SendMessage, &Dispatcher::on_send_message},
        {event::Socket_Players_Name_Change, &Dispatcher::on_name_change},
        {event::OnApplicationPause, &Dispatcher::on_application_pause},
    };
    return handlers;
}

std::vector<std::string_view> Dispatcher::packets_read() {
    std::vector<std::string_view> names;
    for (const auto& [name, handler] : session_handlers())
        names.push_back(name);
    return names;
}

void Dispatcher::refuse(ConnectionId connection, const ConnectionState& state, const ClientPacket& packet,
                        Refusal why) {
    // Every join is answered. The other requests the client waits on are answered when they name
    // another account or room, or come from a player not seated: in the event the client expects,
    // never with another account's figures. Everything else is dropped.
    const std::string_view name = packet.name;
    // The order of these tests matters. A join is answered even when malformed because it is
    // tested before Refusal::Malformed, while a malformed Money_Check ends at the next test
    // without an answer.
    if (is_join(name))
        answer_join(connection, JoinResult{});
    else if (why == Refusal::Malformed)
        return;
    else if (name == event::Money_Check)
        m_outbox.emit(connection, name, {{"Result", "Refused"}});
    else if (name == event::IsChangeRoom)
        m_outbox.emit(connection, name, {{"Result", false}, {"RoomKey", ""}, {"BuyInValue", 0}});
    else if (name == event::RoomTableClear)
        m_outbox.emit(connection, name, {{"Result", false}, {"BuyIn", 0}, {"Blind", 0}});
    else if (name == event::IsTournamentEnd)
        m_outbox.emit(connection, name, {{"IsEnd", false}});
    else if (name == event::PlayerList)
        m_outbox.emit(connection, name, {{"END", true}});
    else if (name == event::RebuyCheck) {
        // The figure is the sender's own, whatever account the packet named. An account that the
        // store does not find shows 0.
        const auto account = state.account ? m_accounts.store().find_account(*state.account) : std::nullopt;
        m_outbox.emit(connection, name, {{"Money", account ? account->money : 0}, {"Enable", false}});
    }
}

// Compares only the members that are present: a packet without "AccountID" or "Name" passes that
// part. The id is compared as text, so "007" does not match account 7.
bool Dispatcher::identity_matches(const ConnectionState& state, const Json& payload,
                                  std::string_view event) const {
    auto account = member(payload, "AccountID");
    if (account && *account != id_text(*state.account)) {
        log_warning("session: " + quoted(event) + " names another account, dropped");
        return false;
    }
    auto name = member(payload, "Name");
    if (!names_another_player(event) && name && *name != state.name) {
        log_warning("session: " + quoted(event) + " names another player, dropped");
        return false;
    }
    return true;
}

bool Dispatcher::seat_matches(const ConnectionState& state, const ClientPacket& packet,
                              const Json& payload) const {
    // Packets whose rule is None need no place at a table and pass without a lookup.
    if (packet.seat == SeatRule::None)
        return true;
    const std::string shown = quoted(packet.name);
    // A seat is looked for first. The watched room stands in for it only for packets that
    // watcher_may_send lists, so any other packet with a seat rule from a watcher fails as not
    // seated.
    auto seat = m_rooms.seat_of(*state.account);
    if (!seat && watcher_may_send(packet.name))
        seat = m_rooms.watching(*state.account);
    if (!seat) {
        log_debug("session: " + shown + " from a player not seated, dropped");
        return false;
    }
    if (auto room = member(payload, "RoomID"); room && *room != seat->room_id) {
        log_warning("session: " + shown + " names another room, dropped");
        return false;
    }
    // A missing index passes. One that is present counts only under SeatRule::Seat; packets under
    // other rules are not refused for it.
    if (auto index = member(payload, "Index");
        index && packet.seat == SeatRule::Seat && parse_decimal(*index) != seat->seat) {
        log_warning("session: " + shown + " names another seat, dropped");
        return false;
    }
    return true;
}

void Dispatcher::on_version_check(ConnectionId connection, ConnectionState&, const Json& payload) {
    auto version = member(payload, "Version").value_or("");
    // The order of this list matters: any entry is accepted, but the last one is named to the
    // client as the version to update to. With an empty list no version is accepted and the name
    // sent is empty.
    const auto& accepted = m_settings.accepted_versions;
    bool ok = std::find(accepted.begin(), accepted.end(), version) != accepted.end();
    m_outbox.emit(connection, event::VersionCheck,
                  {{"Version", ok}, {"UpdateVersion", accepted.empty() ? std::string() : accepted.back()}});
}

// Does nothing, but must stay in the handler table: without an entry on_event would log an error
// for each pong.
void Dispatcher::on_pong(ConnectionId, ConnectionState&, const Json&) {}

void Dispatcher::on_user_connect(ConnectionId connection, ConnectionState& state, const Json& payload) {
    on_announce(connection, state, payload, event::USER_CONNECT);
}

void Dispatcher::on_re_connect(ConnectionId connection, ConnectionState& state, const Json& payload) {
    on_announce(connection, state, payload, event::Re_Connect);
}

// Binds a connection to the account that its token belongs to. The checks that can refuse come
// first and leave everything as it was; after them an older connection is detached, the binding is
// written and the registry is told. A refusal is only logged, so the client gets no answer.
void Dispatcher::on_announce(ConnectionId connection, ConnectionState& state, const Json& payload,
                             std::string_view answer_event) {
    const std::string shown = quoted(answer_event);
    auto account = m_accounts.account_for_token(member(payload, "Token").value_or(""));
    if (!account) {
        log_warning("session: " + shown + " with an unknown or revoked token, not bound");
        return;
    }
    // The token alone is not enough: the packet must also name the same account and player. A
    // missing member compares unequal and fails, and so does an account that has no player name
    // yet.
    if (member(payload, "AccountID") != id_text(account->id) || account->player_name.empty() ||
        member(payload, "Name") != account->player_name) {
        log_warning("session: " + shown + " names an account other than its token's, not bound");
        return;
    }
    // Announcing the same account again on its own connection is allowed and is confirmed again.
    if (state.account && *state.account != account->id) {
        log_warning("session: " + shown + " for a second account on one connection, refused");
        return;
    }

    // The newest connection wins. The old state loses its account before its socket is closed, so
    // when on_disconnected runs for it later it finds nothing to unbind and does not touch the
    // seat.
    auto previous = m_connection_of_account.find(account->id);
    if (previous != m_connection_of_account.end() && previous->second != connection) {
        auto old = m_connections.find(previous->second);
        if (old != m_connections.end())
            old->second.account.reset();
        log_info("session: account " + id_text(account->id) + " moved to a new connection");
        m_outbox.close(previous->second);
    }
    // The state and the map are both written before the registry learns of the connection, so they
    // already agree when socket_changed runs.
    state.account = account->id;
    state.name = account->player_name;
    m_connection_of_account[account->id] = connection;
    m_rooms.socket_changed(account->id, connection);
    log_info("session: connection " + std::to_string(connection) + " bound to account " +
             id_text(account->id));
    // A client that comes back to a table whose seat was given up while it was away would wait
    // there for ever; a first announcement comes from the login screen, which has no table.
    if (m_rooms.take_lost_place(account->id) && answer_event == event::Re_Connect)
        m_outbox.emit(connection, event::GoLobby, Json::object());
    // Sent after any GoLobby, so a client that lost its place gets that event first.
    m_outbox.emit(connection, answer_event, confirmed());
}

void Dispatcher::on_money_check(ConnectionId connection, ConnectionState& state, const Json&) {
    auto account = m_accounts.store().find_account(*state.account);
    // An account missing from the store gets no answer rather than one with zeros.
    if (!account)
        return;
    m_outbox.emit(connection, event::Money_Check,
                  {{"Money", account->money},
                   {"Cash", account->cash},
                   {"Exp", account->experience},
                   {"Point", account->goods_point},
                   {"Win", account->wins},
                   {"Lose", account->losses}});
}

void Dispatcher::on_rooms_info(ConnectionId connection, ConnectionState&, const Json& payload) {
    auto type = member(payload, "Type");
    // Type "0" asks for counts by rank; any other value, or none, gets the list of rooms.
    if (type == "0") {
        // Only 9 selects the larger table. A missing, unreadable or different size, such as 8, is
        // read as 6.
        auto size = parse_decimal(member(payload, "MaxMember").value_or(""));
        m_outbox.emit(connection, event::RoomsInfo, m_rooms.rank_counts(size == 9 ? 9 : 6));
        return;
    }
    m_outbox.emit(connection, event::RoomsInfo, m_rooms.room_list());
}

void Dispatcher::on_request_user_list(ConnectionId connection, ConnectionState& state, const Json& payload) {
    auto room_id = member(payload, "RoomID").value_or("");
    if (!m_rooms.room_exists(room_id)) {
        m_outbox.emit(connection, event::RequestUserList, {{"result", protocol::answer::Fail}});
        return;
    }
    // The PIN is tried before any user is read, so a wrong one learns nothing about who is in the
    // room.
    if (m_rooms.try_pin(*state.account, room_id, member(payload, "Password").value_or("")) ==
        PinCheck::Wrong) {
        m_outbox.emit(connection, event::RequestUserList, {{"result", protocol::answer::Wrong_Password}});
        return;
    }
    // The result is dereferenced below without a test, so the check that the room exists has to
    // stay ahead of this call.
    auto users = m_rooms.user_list(room_id);
    m_outbox.emit(connection, event::RequestUserList,
                  {{"result", protocol::answer::Success}, {"userInfoList", *users}});
}

void Dispatcher::on_join_or_create(ConnectionId connection, ConnectionState& state, const Json& payload) {
    join(connection, state, payload, false);
}

void Dispatcher::on_change_room(ConnectionId connection, ConnectionState& state, const Json& payload) {
    join(connection, state, payload, true);
}

// Sends each outcome as the same event. Success carries the room and the seat, and a failure puts
// its code in "Room_ID" where the room would be. Seated and watching players get the same members;
// for a watcher the index is the table size, one past the last seat.
void Dispatcher::answer_join(ConnectionId connection, const JoinResult& result) {
    switch (result.outcome) {
    case JoinOutcome::Seated:
    case JoinOutcome::Watching:
        m_outbox.emit(connection, event::Join_OR_Creat,
                      {{"Room_ID", result.room_id},
                       {"Room_Index", result.seat},
                       {"User_Chips", result.stack},
                       {"Rooms_FastSpeed", result.fast},
                       {"Rooms_IsAnte", result.ante}});
        return;
    case JoinOutcome::InsufficientMoney:
        m_outbox.emit(connection, event::Join_OR_Creat, {{"Room_ID", protocol::answer::Insufficient_Money}});
        return;
    case JoinOutcome::WrongPassword:
        m_outbox.emit(connection, event::Join_OR_Creat, {{"Room_ID", protocol::answer::Wrong_Password}});
        return;
    case JoinOutcome::Fail:
        m_outbox.emit(connection, event::Join_OR_Creat, {{"Room_ID", protocol::answer::Fail}});
        return;
    }
}

void Dispatcher::join(ConnectionId connection, ConnectionState& state, const Json& payload,
                      bool change_room) {
    // The name and character for the seat come from this stored account, not from the payload.
    auto account = m_accounts.store().find_account(*state.account);
    if (!account || m_rooms.join_rules().refusal(account->id) != JoinRefusal::None) {
        answer_join(connection, JoinResult{});
        return;
    }

    JoinRequest request;
    request.account = account->id;
    request.name = account->player_name;
    request.character = account->character;
    request.connection = connection;
    request.rank = member(payload, "RoomRank").value_or("");
    auto type = member(payload, "Type").value_or("");
    // The two requests carry the table size in different members: "Type" when changing rooms,
    // "MaxMember" when joining. One that cannot be read becomes 0.
    auto size = parse_decimal(change_room ? type : member(payload, "MaxMember").value_or(""));
    request.max_member = static_cast<int>(size.value_or(0));
    request.requested_buy_in = parse_decimal(member(payload, "Money").value_or("")).value_or(0);
    request.fast = parse_flag(member(payload, "Fast").value_or("False")).value_or(false);
    request.ante = parse_flag(member(payload, "IsAnte").value_or("False")).value_or(false);
    request.pin = member(payload, "Password").value_or("");
    // Only a change of room names its target, so only then is the PIN tried here. That happens
    // before the registry's join, so a wrong PIN leaves the player in the present place.
    if (change_room) {
        auto room_id = member(payload, "RoomID").value_or("");
        request.room_id = room_id;
        if (m_rooms.try_pin(account->id, room_id, request.pin) == PinCheck::Wrong) {
            answer_join(connection, JoinResult{JoinOutcome::WrongPassword, {}, 0, 0, false, false});
            return;
        }
    }
    m_rooms.join_rules().seating(account->id);
    answer_join(connection, m_rooms.join(request));
}

void Dispatcher::on_room_exit(ConnectionId, ConnectionState& state, const Json&) {
    m_rooms.leave(*state.account);
}

void Dispatcher::on_notice_send(ConnectionId connection, ConnectionState&, const Json& payload) {
    auto text = member(payload, "Msg").value_or("");
    // Clients cannot broadcast: both branches send nothing. A text that matches a remembered
    // notice is taken as an echo and logged quietly, and any other is logged as a warning.
    const auto& notices = m_control.recent_notices;
    if (std::find(notices.begin(), notices.end(), text) != notices.end()) {
        log_debug("session: relayed notice dropped");
        return;
    }
    log_warning("session: " + quoted(event::NoticeSend) + " from connection " + std::to_string(connection) +
                " refused");
}

// Relayed only for a mail the sender's account has just sent the addressee, once per mail: a
// socket's word alone badges nobody.
void Dispatcher::on_send_message(ConnectionId, ConnectionState& state, const Json& payload) {
    auto addressee = m_accounts.store().find_account_by_player_name(member(payload, "Name").value_or(""));
    if (!addressee || !take_unrelayed_mail(*state.account, addressee->id)) {
        log_warning("session: " + quoted(event::SendMessage) + " of account " + id_text(*state.account) +
                    " without a mail just sent, dropped");
        return;
    }
    // The mail has already been used up by this point, so an addressee who is not connected misses
    // the event and a repeat of the packet is refused. The name sent is the one bound to the
    // connection.
    tell(addressee->id, event::SendMessage, {{"Name", state.name}});
}

// Uses up one mail from sender to addressee, the oldest within the window, and reports whether
// there was one. Two mails sent within the minute allow two relays, and a third attempt returns
// false.
bool Dispatcher::take_unrelayed_mail(AccountId sender, AccountId addressee) {
    forget_unrelayed_mail_before(m_clock.now() - mail_relay_window);
    const auto unrelayed = m_unrelayed_mail.find({sender, addressee});
    if (unrelayed == m_unrelayed_mail.end())
        return false;
    // Valid because a list that runs empty is erased from the map at once, so an entry that is
    // found holds at least one time.
    unrelayed->second.pop_front();
    if (unrelayed->second.empty())
        m_unrelayed_mail.erase(unrelayed);
    return true;
}

// Times are appended as mails are sent, so the front is the oldest and each list can stop at the
// first one kept. With the clock at 100 seconds and a window of 60 the limit is 40: a mail from 39
// goes, one from exactly 40 stays.
void Dispatcher::forget_unrelayed_mail_before(SteadyTime oldest_kept) {
    for (auto it = m_unrelayed_mail.begin(); it != m_unrelayed_mail.end();) {
        auto& sent = it->second;
        while (!sent.empty() && sent.front() < oldest_kept)
            sent.pop_front();
        // erase returns the following entry, which keeps the walk valid while entries are removed.
        it = sent.empty() ? m_unrelayed_mail.erase(it) : std::next(it);
    }
}

// Has to be called when a mail is sent; without this record on_send_message drops the sender's
// packet.
void Dispatcher::mail_sent(AccountId sender, AccountId addressee) {
    m_unrelayed_mail[{sender, addressee}].push_back(m_clock.now());
}

// Returns false when the account has no bound connection, and the event is then lost, not queued.
// True means it was handed to the outbox, not that the client received it.
bool Dispatcher::tell(AccountId account, std::string_view event_name, const Json& payload) {
    const auto connection = connection_of(account);
    if (connection)
        m_outbox.emit(*connection, event_name, payload);
    return connection.has_value();
}

void Dispatcher::on_name_change(ConnectionId, ConnectionState& state, const Json& payload) {
    auto account = m_accounts.store().find_account(*state.account);
    auto new_name = member(payload, "Name").value_or("");
    // The store must already hold the new name, as this packet changes nothing there. "PrevName"
    // has to be the name bound to this connection, and a missing one fails.
    if (member(payload, "PrevName") != state.name || !account || account->player_name != new_name) {
        log_warning("session: name change that the store does not confirm, dropped");
        return;
    }
    // identity_matches compares the "Name" of later packets with this, so without the update the
    // renamed player's own packets would be refused.
    state.name = new_name;
}

void Dispatcher::on_application_pause(ConnectionId, ConnectionState&, const Json& payload) {
    // The seat's own turn clock covers a paused client; the table's play takes no pause.
    if (!parse_flag(member(payload, "Pause").value_or("")))
        log_warning("session: " + quoted(event::OnApplicationPause) + " without a T/F pause, dropped");
}

void Dispatcher::on_table_event(ConnectionId, ConnectionState& state, std::string_view name,
                                const Json& payload) {
    // The acting account is the bound one, not one read from the payload.
    m_rooms.handle_table_event(*state.account, name, payload);
}

void Dispatcher::advance() {
    auto now = m_clock.now();
    forget_unrelayed_mail_before(now - mail_relay_window);
    for (auto& [connection, state] : m_connections) {
        if (now < state.next_app_ping)
            continue;
        // Counted from now and not from the time that was missed, so a late call sends one ping
        // instead of a burst to catch up.
        state.next_app_ping = now + m_settings.app_ping_interval;
        m_outbox.emit(connection, event::Ping, {{protocol::member::Ping, state.app_ping_counter++}});
    }
}

void Dispatcher::broadcast_notice(const std::string& text) {
    auto& notices = m_control.recent_notices;
    // Remembered before it is sent, so that a client's echo already finds it in the list.
    notices.push_back(text);
    while (notices.size() > notices_remembered)
        notices.pop_front();
    // Goes to bound accounts only; a connection that has not announced itself gets no notice.
    for (const auto& [account, connection] : m_connection_of_account)
        m_outbox.emit(connection, event::NoticeSend, {{"Msg", text}});
}

// Undoes both directions of the binding and closes the socket. The connection's state stays until
// on_disconnected removes it; having no account by then, it reports nothing to the registry, so
// callers settle the seat themselves.
void Dispatcher::unbind(ConnectionId connection, ConnectionState& state) {
    if (!state.account)
        return;
    // Must precede the reset below, which clears the id used here.
    m_connection_of_account.erase(*state.account);
    state.account.reset();
    state.name.clear();
    m_outbox.close(connection);
}

// Sends a connected player back to the login and gives up the place at the table. An account with
// no bound connection is left untouched, its seat included, and false is returned.
bool Dispatcher::drop_account(AccountId account) {
    auto it = m_connection_of_account.find(account);
    if (it == m_connection_of_account.end())
        return false;
    auto connection = it->second;
    // Queued before unbind closes the connection, so that it goes ahead of the closing.
    m_outbox.emit(connection, event::GoLogin, Json::object());
    m_rooms.leave(account);
    unbind(connection, m_connections[connection]);
    return true;
}

bool Dispatcher::close_socket(AccountId account) {
    auto it = m_connection_of_account.find(account);
    if (it == m_connection_of_account.end())
        return false;
    // Copied, because the map entry is erased before the connection is used.
    const ConnectionId connection = it->second;
    log_info("session: the socket of account " + id_text(account) + " closed by the operator");
    // As if the connection had gone: the session, the token and the seat stay for "Re_Connect".
    m_connection_of_account.erase(it);
    auto& state = m_connections[connection];
    state.account.reset();
    state.name.clear();
    // Told here because on_disconnected will find no account in the state and will skip this call.
    m_rooms.socket_changed(account, std::nullopt);
    m_outbox.close(connection);
    return true;
}

void Dispatcher::account_revoked(AccountId account) {
    // Comes before the lookup, so an account that is away gives up its place too.
    m_rooms.leave(account);
    auto it = m_connection_of_account.find(account);
    if (it == m_connection_of_account.end())
        return;
    auto connection = it->second;
    log_info("session: the session of account " + id_text(account) + " was revoked");
    unbind(connection, m_connections[connection]);
}

// Empty both for an unknown connection and for one that has not yet announced an account.
std::optional<AccountId> Dispatcher::bound_account(ConnectionId connection) const {
    auto it = m_connections.find(connection);
    if (it == m_connections.end())
        return std::nullopt;
    return it->second.account;
}

std::optional<ConnectionId> Dispatcher::connection_of(AccountId account) const {
    auto it = m_connection_of_account.find(account);
    if (it == m_connection_of_account.end())
        return std::nullopt;
    return it->second;
}

} // namespace holdem::server
