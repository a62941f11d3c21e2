#include "server/session/dispatcher.h"

#include "common/log.h"
#include "server/session/payload.h"

#include <algorithm>

namespace holdem::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t notices_remembered = 32;

std::string id_text(AccountId id) {
    return std::to_string(id);
}

} // namespace

Dispatcher::Dispatcher(SessionSettings settings, Accounts& accounts, RoomRegistry& rooms, Outbox& outbox,
                       const Clock& clock, GameControl& control)
    : m_settings(std::move(settings)), m_accounts(accounts), m_rooms(rooms), m_outbox(outbox), m_clock(clock),
      m_control(control) {}

void Dispatcher::register_table_event(TableEventRule rule) {
    auto name = rule.name;
    m_table_rules[name] = std::move(rule);
}

void Dispatcher::on_connected(ConnectionId connection) {
    auto& state = m_connections[connection];
    state.next_app_ping = m_clock.now() + m_settings.app_ping_interval;
    m_outbox.emit(connection, "Redis_CONNECT", {{"RetCode", 1}});
}

void Dispatcher::on_disconnected(ConnectionId connection) {
    auto it = m_connections.find(connection);
    if (it == m_connections.end())
        return;
    if (it->second.account) {
        auto account = *it->second.account;
        auto bound = m_connection_of_account.find(account);
        if (bound != m_connection_of_account.end() && bound->second == connection) {
            m_connection_of_account.erase(bound);
            m_rooms.socket_changed(account, std::nullopt);
        }
    }
    m_connections.erase(it);
}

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
    if (!within_rate(connection, state))
        return;

    if (name == "VersionCheck")
        return on_version_check(connection, state, args);
    if (name == "Pong")
        return on_pong(connection, state, args);
    if (name == "USER_CONNECT")
        return on_user_connect(connection, state, args);
    if (name == "Re_Connect")
        return on_re_connect(connection, state, args);

    if (!state.account) {
        log_warning("session: \"" + name.substr(0, 64) + "\" from an unbound connection dropped");
        return;
    }

    static const std::map<std::string, Handler, std::less<>> bound_handlers = {
        {"Money Check", &Dispatcher::on_money_check},
        {"RoomsInfo", &Dispatcher::on_rooms_info},
        {"RequestUserList", &Dispatcher::on_request_user_list},
        {"Join OR Creat", &Dispatcher::on_join_or_create},
        {"ChangeRoom", &Dispatcher::on_change_room},
        {"Room Exit", &Dispatcher::on_room_exit},
        {"NoticeSend", &Dispatcher::on_notice_send},
        {"SendMessage", &Dispatcher::on_send_message},
        {"Socket_Players_Name_Change", &Dispatcher::on_name_change},
        {"OnApplicationPause", &Dispatcher::on_application_pause},
    };
    auto handler = bound_handlers.find(name);
    if (handler != bound_handlers.end())
        return (this->*handler->second)(connection, state, args);
    if (m_table_rules.contains(name))
        return on_table_event(connection, state, name, args);
    log_warning("session: unknown event \"" + name.substr(0, 64) + "\" dropped");
}

bool Dispatcher::identity_matches(const ConnectionState& state, const Json& payload, std::string_view event,
                                  bool check_name) const {
    auto account = member(payload, "AccountID");
    if (account && *account != id_text(*state.account)) {
        log_warning("session: \"" + std::string(event) + "\" names another account, dropped");
        return false;
    }
    auto name = member(payload, "Name");
    if (check_name && name && *name != state.name) {
        log_warning("session: \"" + std::string(event) + "\" names another player, dropped");
        return false;
    }
    return true;
}

void Dispatcher::on_version_check(ConnectionId connection, ConnectionState&, const Json& args) {
    auto payload = checked_payload(args, {"Version"});
    if (!payload) {
        log_warning("session: malformed \"VersionCheck\" dropped");
        return;
    }
    auto version = member(*payload, "Version").value_or("");
    const auto& accepted = m_settings.accepted_versions;
    bool ok = std::find(accepted.begin(), accepted.end(), version) != accepted.end();
    m_outbox.emit(connection, "VersionCheck",
                  {{"Version", ok}, {"UpdateVersion", accepted.empty() ? std::string() : accepted.back()}});
}

void Dispatcher::on_pong(ConnectionId, ConnectionState&, const Json& args) {
    if (!checked_payload(args, {"Ping"}))
        log_debug("session: malformed \"Pong\" dropped");
}

void Dispatcher::on_user_connect(ConnectionId connection, ConnectionState& state, const Json& args) {
    on_announce(connection, state, args, "USER_CONNECT");
}

void Dispatcher::on_re_connect(ConnectionId connection, ConnectionState& state, const Json& args) {
    on_announce(connection, state, args, "Re_Connect");
}

void Dispatcher::on_announce(ConnectionId connection, ConnectionState& state, const Json& args,
                             std::string_view answer_event) {
    const std::string event(answer_event);
    auto payload = checked_payload(args, {"AccountID", "Name", "Token"});
    if (!payload) {
        log_warning("session: \"" + event + "\" without its members or token, not bound");
        return;
    }
    auto account = m_accounts.account_for_token(member(*payload, "Token").value_or(""));
    if (!account) {
        log_warning("session: \"" + event + "\" with an unknown or revoked token, not bound");
        return;
    }
    if (member(*payload, "AccountID") != id_text(account->id) || account->player_name.empty() ||
        member(*payload, "Name") != account->player_name) {
        log_warning("session: \"" + event + "\" names an account other than its token's, not bound");
        return;
    }
    if (state.account && *state.account != account->id) {
        log_warning("session: \"" + event + "\" for a second account on one connection, refused");
        return;
    }

    auto previous = m_connection_of_account.find(account->id);
    if (previous != m_connection_of_account.end() && previous->second != connection) {
        auto old = m_connections.find(previous->second);
        if (old != m_connections.end())
            old->second.account.reset();
        log_info("session: account " + id_text(account->id) + " moved to a new connection");
        m_outbox.close(previous->second);
    }
    state.account = account->id;
    state.name = account->player_name;
    m_connection_of_account[account->id] = connection;
    m_rooms.socket_changed(account->id, connection);
    log_info("session: connection " + std::to_string(connection) + " bound to account " +
             id_text(account->id));
    m_outbox.emit(connection, event, {{"RetCode", 1}});
}

void Dispatcher::on_money_check(ConnectionId connection, ConnectionState& state, const Json& args) {
    auto payload = checked_payload(args, {});
    if (!payload || !identity_matches(state, *payload, "Money Check", true))
        return;
    auto account = m_accounts.store().find_account(*state.account);
    if (!account)
        return;
    m_outbox.emit(connection, "Money Check",
                  {{"Money", account->money},
                   {"Cash", account->cash},
                   {"Exp", account->experience},
                   {"Point", account->goods_point},
                   {"Win", account->wins},
                   {"Lose", account->losses}});
}

void Dispatcher::on_rooms_info(ConnectionId connection, ConnectionState&, const Json& args) {
    auto payload = checked_payload(args, {"Type", "MaxMember"});
    if (!payload) {
        log_warning("session: malformed \"RoomsInfo\" dropped");
        return;
    }
    auto type = member(*payload, "Type");
    if (type == "0") {
        auto size = parse_decimal(member(*payload, "MaxMember").value_or(""));
        m_outbox.emit(connection, "RoomsInfo", m_rooms.rank_counts(size == 9 ? 9 : 6));
        return;
    }
    m_outbox.emit(connection, "RoomsInfo", m_rooms.room_list());
}

bool Dispatcher::pin_tries_left(AccountId account) {
    auto& tries = m_account_state[account].wrong_pins;
    auto now = m_clock.now();
    while (!tries.empty() && now - tries.front() >= std::chrono::minutes(1))
        tries.pop_front();
    return static_cast<int>(tries.size()) < m_settings.pin_tries_per_minute;
}

void Dispatcher::count_wrong_pin(AccountId account) {
    m_account_state[account].wrong_pins.push_back(m_clock.now());
    log_warning("session: wrong room PIN from account " + id_text(account));
}

void Dispatcher::on_request_user_list(ConnectionId connection, ConnectionState& state, const Json& args) {
    auto payload = checked_payload(args, {"RoomID"});
    if (!payload) {
        log_warning("session: malformed \"RequestUserList\" dropped");
        return;
    }
    auto room_id = member(*payload, "RoomID").value_or("");
    if (!m_rooms.room_exists(room_id)) {
        m_outbox.emit(connection, "RequestUserList", {{"result", "Fail"}});
        return;
    }
    auto pin = member(*payload, "Password").value_or("");
    if (m_rooms.check_pin(room_id, pin) != PinCheck::Open) {
        if (!pin_tries_left(*state.account) || m_rooms.check_pin(room_id, pin) == PinCheck::Wrong) {
            count_wrong_pin(*state.account);
            m_outbox.emit(connection, "RequestUserList", {{"result", "Wrong_Password"}});
            return;
        }
    }
    auto users = m_rooms.user_list(room_id);
    m_outbox.emit(connection, "RequestUserList", {{"result", "Success"}, {"userInfoList", *users}});
}

void Dispatcher::on_join_or_create(ConnectionId connection, ConnectionState& state, const Json& args) {
    join(connection, state, args, false);
}

void Dispatcher::on_change_room(ConnectionId connection, ConnectionState& state, const Json& args) {
    join(connection, state, args, true);
}

void Dispatcher::answer_join(ConnectionId connection, const JoinResult& result) {
    switch (result.outcome) {
    case JoinOutcome::Seated:
        m_outbox.emit(connection, "Join OR Creat",
                      {{"Room_ID", result.room_id},
                       {"Room_Index", result.seat},
                       {"User_Chips", result.stack},
                       {"Rooms_FastSpeed", result.fast},
                       {"Rooms_IsAnte", result.ante}});
        return;
    case JoinOutcome::InsufficientMoney:
        m_outbox.emit(connection, "Join OR Creat", {{"Room_ID", "Insufficient_Money"}});
        return;
    case JoinOutcome::WrongPassword:
        m_outbox.emit(connection, "Join OR Creat", {{"Room_ID", "Wrong_Password"}});
        return;
    case JoinOutcome::Fail:
        m_outbox.emit(connection, "Join OR Creat", {{"Room_ID", "Fail"}});
        return;
    }
}

void Dispatcher::join(ConnectionId connection, ConnectionState& state, const Json& args, bool change_room) {
    const char* event = change_room ? "ChangeRoom" : "Join OR Creat";
    auto payload =
        change_room ? checked_payload(args, {"RoomID", "AccountID", "Type", "RoomRank", "Name", "Money"})
                    : checked_payload(args, {"AccountID", "Type", "MaxMember", "RoomRank", "Name", "Money"});
    if (!payload || !identity_matches(state, *payload, event, true)) {
        // Every join is answered, refusals included.
        log_warning(std::string("session: malformed \"") + event + "\" refused");
        answer_join(connection, JoinResult{});
        return;
    }
    auto account = m_accounts.store().find_account(*state.account);
    auto& account_state = m_account_state[*state.account];
    auto now = m_clock.now();
    bool too_soon = account_state.last_join && now - *account_state.last_join < m_settings.join_interval;
    bool blocked = account && account->play_block.stands_at(m_clock.unix_seconds());
    if (!account || too_soon || blocked || !m_control.open) {
        if (blocked)
            log_info("session: account " + id_text(*state.account) + " is blocked from play");
        answer_join(connection, JoinResult{});
        return;
    }

    JoinRequest request;
    request.account = account->id;
    request.name = account->player_name;
    request.character = account->character;
    request.connection = connection;
    request.rank = member(*payload, "RoomRank").value_or("");
    auto type = member(*payload, "Type").value_or("");
    auto size = parse_decimal(change_room ? type : member(*payload, "MaxMember").value_or(""));
    request.max_member = static_cast<int>(size.value_or(0));
    request.requested_buy_in = parse_decimal(member(*payload, "Money").value_or("")).value_or(0);
    request.fast = parse_flag(member(*payload, "Fast").value_or("False")).value_or(false);
    request.ante = parse_flag(member(*payload, "IsAnte").value_or("False")).value_or(false);
    request.pin = member(*payload, "Password").value_or("");
    if (change_room) {
        auto room_id = member(*payload, "RoomID").value_or("");
        request.room_id = room_id;
        if (m_rooms.check_pin(room_id, request.pin) != PinCheck::Open) {
            if (!pin_tries_left(account->id) || m_rooms.check_pin(room_id, request.pin) == PinCheck::Wrong) {
                count_wrong_pin(account->id);
                answer_join(connection, JoinResult{JoinOutcome::WrongPassword, {}, 0, 0, false, false});
                return;
            }
        }
    }
    account_state.last_join = now;
    answer_join(connection, m_rooms.join(request));
}

void Dispatcher::on_room_exit(ConnectionId, ConnectionState& state, const Json& args) {
    auto payload = checked_payload(args, {"RoomID"});
    if (!payload || !identity_matches(state, *payload, "Room Exit", true))
        return;
    auto seat = m_rooms.seat_of(*state.account);
    if (!seat || member(*payload, "RoomID") != seat->room_id) {
        log_debug("session: \"Room Exit\" for a room the player is not in, dropped");
        return;
    }
    if (auto index = member(*payload, "Index"); index && parse_decimal(*index) != seat->seat) {
        log_warning("session: \"Room Exit\" names another seat, dropped");
        return;
    }
    m_rooms.leave(*state.account);
}

void Dispatcher::on_notice_send(ConnectionId connection, ConnectionState&, const Json& args) {
    auto payload = checked_payload(args, {"Msg"});
    auto text = payload ? member(*payload, "Msg").value_or("") : std::string();
    const auto& notices = m_control.recent_notices;
    if (payload && std::find(notices.begin(), notices.end(), text) != notices.end()) {
        log_debug("session: relayed notice dropped");
        return;
    }
    log_warning("session: \"NoticeSend\" from connection " + std::to_string(connection) + " refused");
}

void Dispatcher::on_send_message(ConnectionId, ConnectionState& state, const Json& args) {
    auto payload = checked_payload(args, {"Name"});
    if (!payload || !identity_matches(state, *payload, "SendMessage", false))
        return;
    auto addressee = m_accounts.store().find_account_by_player_name(member(*payload, "Name").value_or(""));
    if (!addressee)
        return;
    auto target = m_connection_of_account.find(addressee->id);
    if (target != m_connection_of_account.end())
        m_outbox.emit(target->second, "SendMessage", {{"Name", state.name}});
}

void Dispatcher::on_name_change(ConnectionId, ConnectionState& state, const Json& args) {
    auto payload = checked_payload(args, {"PrevName", "Name"});
    if (!payload || !identity_matches(state, *payload, "Socket_Players_Name_Change", false))
        return;
    auto account = m_accounts.store().find_account(*state.account);
    auto new_name = member(*payload, "Name").value_or("");
    if (member(*payload, "PrevName") != state.name || !account || account->player_name != new_name) {
        log_warning("session: name change that the store does not confirm, dropped");
        return;
    }
    state.name = new_name;
}

void Dispatcher::on_application_pause(ConnectionId, ConnectionState& state, const Json& args) {
    auto payload = checked_payload(args, {"Index", "Pause"});
    if (!payload || !parse_flag(member(*payload, "Pause").value_or(""))) {
        log_warning("session: malformed \"OnApplicationPause\" dropped");
        return;
    }
    auto seat = m_rooms.seat_of(*state.account);
    if (!seat || !m_table_rules.contains("OnApplicationPause"))
        return;
    on_table_event(0, state, "OnApplicationPause", args);
}

void Dispatcher::on_table_event(ConnectionId, ConnectionState& state, const std::string& name,
                                const Json& args) {
    const auto& rule = m_table_rules.at(name);
    std::initializer_list<std::string_view> none{};
    auto payload = checked_payload(args, none);
    if (!payload) {
        log_warning("session: malformed \"" + name + "\" dropped");
        return;
    }
    for (const auto& required : rule.required_members) {
        if (!payload->contains(required)) {
            log_warning("session: \"" + name + "\" without \"" + required + "\" dropped");
            return;
        }
    }
    if (!identity_matches(state, *payload, name, true))
        return;
    auto seat = m_rooms.seat_of(*state.account);
    if (!seat) {
        log_debug("session: \"" + name + "\" from a player not seated, dropped");
        return;
    }
    if (auto room = member(*payload, "RoomID"); room && *room != seat->room_id) {
        log_warning("session: \"" + name + "\" names another room, dropped");
        return;
    }
    if (auto index = member(*payload, "Index");
        index && rule.index == TableEventRule::Index::Seat && parse_decimal(*index) != seat->seat) {
        log_warning("session: \"" + name + "\" names another seat, dropped");
        return;
    }
    m_rooms.handle_table_event(*state.account, name, *payload);
}

void Dispatcher::advance() {
    auto now = m_clock.now();
    for (auto& [connection, state] : m_connections) {
        if (now < state.next_app_ping)
            continue;
        state.next_app_ping = now + m_settings.app_ping_interval;
        m_outbox.emit(connection, "Ping", {{"Ping", state.app_ping_counter++}});
    }
}

void Dispatcher::broadcast_notice(const std::string& text) {
    auto& notices = m_control.recent_notices;
    notices.push_back(text);
    while (notices.size() > notices_remembered)
        notices.pop_front();
    for (const auto& [account, connection] : m_connection_of_account)
        m_outbox.emit(connection, "NoticeSend", {{"Msg", text}});
}

void Dispatcher::unbind(ConnectionId connection, ConnectionState& state) {
    if (!state.account)
        return;
    m_connection_of_account.erase(*state.account);
    state.account.reset();
    state.name.clear();
    m_outbox.close(connection);
}

bool Dispatcher::drop_account(AccountId account) {
    auto it = m_connection_of_account.find(account);
    if (it == m_connection_of_account.end())
        return false;
    auto connection = it->second;
    m_outbox.emit(connection, "GoLogin", Json::object());
    m_rooms.leave(account);
    unbind(connection, m_connections[connection]);
    return true;
}

void Dispatcher::account_revoked(AccountId account) {
    m_rooms.leave(account);
    auto it = m_connection_of_account.find(account);
    if (it == m_connection_of_account.end())
        return;
    auto connection = it->second;
    log_info("session: the session of account " + id_text(account) + " was revoked");
    unbind(connection, m_connections[connection]);
}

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
