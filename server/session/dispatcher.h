#pragma once

// The realtime session: binding sockets to accounts, boundary checks, rate limits, and the
// session and lobby events. Which packets exist, what each must carry, who reads it and which seat
// it acts for come from the wire contract (common/protocol/); table packets go to the seat's room
// play. Runs on the logic strand.

#include "common/protocol/contract.h"
#include "server/accounts/accounts.h"
#include "server/rooms/room_play.h"
#include "server/rooms/room_registry.h"
#include "server/session/game_control.h"
#include "server/session/outbox.h"
#include "server/util/clock.h"

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace holdem::server {

struct SessionSettings {
    std::vector<std::string> accepted_versions;
    std::chrono::milliseconds app_ping_interval{10000};
    int max_packets_per_second = 240;
};

class Dispatcher {
public:
    using Json = nlohmann::ordered_json;

    Dispatcher(SessionSettings settings, Accounts& accounts, RoomRegistry& rooms, Outbox& outbox,
               const Clock& clock, GameControl& control);

    // A table packet the rooms' play reads (one the contract declares for the table); until it is
    // registered the packet is dropped, as with tables that deal no hands.
    void register_table_event(std::string_view name);

    void on_connected(ConnectionId connection);
    void on_event(ConnectionId connection, const std::string& name, const nlohmann::ordered_json& args);
    void on_disconnected(ConnectionId connection);
    void advance();

    // Operator actions and account changes.
    void broadcast_notice(const std::string& text);
    // The event to the account's socket; false when none is bound.
    bool tell(AccountId account, std::string_view event, const Json& payload);
    // The sender's account has just put a mail in the addressee's box: one "SendMessage" of the
    // sender's socket naming the addressee is relayed for it, if it comes within a minute.
    void mail_sent(AccountId sender, AccountId addressee);
    bool drop_account(AccountId account);
    // Closes the account's socket without a word, as a lost connection: the session, its token
    // and the seat stay, so that "Re_Connect" takes the seat back within its grace.
    bool close_socket(AccountId account);
    void account_revoked(AccountId account);

    // The session and lobby packets the dispatcher reads itself.
    static std::vector<std::string_view> packets_read();

    std::optional<AccountId> bound_account(ConnectionId connection) const;
    std::optional<ConnectionId> connection_of(AccountId account) const;
    std::size_t connection_count() const { return m_connections.size(); }

private:
    struct ConnectionState {
        std::optional<AccountId> account;
        std::string name;
        SteadyTime window_start{};
        int packets_in_window = 0;
        SteadyTime next_app_ping{};
        std::int64_t app_ping_counter = 0;
    };

    // A handler gets the payload object, already checked against the packet's declaration.
    using Handler = void (Dispatcher::*)(ConnectionId, ConnectionState&, const Json&);

    static const std::map<std::string_view, Handler>& session_handlers();

    bool within_rate(ConnectionId connection, ConnectionState& state);
    bool identity_matches(const ConnectionState& state, const Json& payload, std::string_view event) const;
    bool seat_matches(const ConnectionState& state, const protocol::ClientPacket& packet,
                      const Json& payload) const;
    enum class Refusal { Malformed, NotTheSenders };
    void refuse(ConnectionId connection, const ConnectionState& state, const protocol::ClientPacket& packet,
                Refusal why);
    void unbind(ConnectionId connection, ConnectionState& state);
    bool take_unrelayed_mail(AccountId sender, AccountId addressee);
    void forget_unrelayed_mail_before(SteadyTime oldest_kept);

    void on_version_check(ConnectionId, ConnectionState&, const Json&);
    void on_pong(ConnectionId, ConnectionState&, const Json&);
    void on_announce(ConnectionId, ConnectionState&, const Json&, std::string_view answer_event);
    void on_user_connect(ConnectionId, ConnectionState&, const Json&);
    void on_re_connect(ConnectionId, ConnectionState&, const Json&);
    void on_money_check(ConnectionId, ConnectionState&, const Json&);
    void on_rooms_info(ConnectionId, ConnectionState&, const Json&);
    void on_request_user_list(ConnectionId, ConnectionState&, const Json&);
    void on_join_or_create(ConnectionId, ConnectionState&, const Json&);
    void on_change_room(ConnectionId, ConnectionState&, const Json&);
    void on_room_exit(ConnectionId, ConnectionState&, const Json&);
    void on_notice_send(ConnectionId, ConnectionState&, const Json&);
    void on_send_message(ConnectionId, ConnectionState&, const Json&);
    void on_name_change(ConnectionId, ConnectionState&, const Json&);
    void on_application_pause(ConnectionId, ConnectionState&, const Json&);
    void on_table_event(ConnectionId, ConnectionState&, std::string_view name, const Json& payload);

    void join(ConnectionId connection, ConnectionState& state, const Json& payload, bool change_room);
    void answer_join(ConnectionId connection, const JoinResult& result);

    SessionSettings m_settings;
    Accounts& m_accounts;
    RoomRegistry& m_rooms;
    Outbox& m_outbox;
    const Clock& m_clock;
    GameControl& m_control;
    std::unordered_map<ConnectionId, ConnectionState> m_connections;
    std::unordered_map<AccountId, ConnectionId> m_connection_of_account;
    std::set<std::string, std::less<>> m_table_events;
    // When each mail whose "SendMessage" has not been relayed yet was sent, by sender and addressee.
    std::map<std::pair<AccountId, AccountId>, std::deque<SteadyTime>> m_unrelayed_mail;
};

} // namespace holdem::server
