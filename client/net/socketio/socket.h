#pragma once

#include "client/core/frame/time.h"
#include "client/net/socketio/close_reason.h"
#include "common/sio/socket_packet.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::net {

class Manager;

enum class AckOutcome { Answered, TimedOut, Disconnected };
// args: the server's answer (an array); empty unless Answered.
using AckCallback = std::function<void(AckOutcome outcome, const sio::Json& args)>;
// Answers an event the server sent with an id; empty when the server asked for no answer.
using AckReply = std::function<void(sio::Json args)>;
// args: the event's arguments after its name (an array).
using EventHandler = std::function<void(const sio::Json& args, const AckReply& reply)>;

struct SocketListener {
    std::function<void()> on_connect;
    std::function<void(CloseReason reason)> on_disconnect;
    // The server refused the namespace; data is its error (usually {"message": ...}).
    std::function<void(const sio::Json& data)> on_connect_error;
};

// One Socket.IO namespace over the manager's connection: its handshake, named events, acks and
// the buffer of events emitted while not connected. Frame thread only.
class Socket {
public:
    Socket(Manager& manager, std::string nsp, const core::Time& time);
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    const std::string& nsp() const { return m_nsp; }
    // Sent with every CONNECT; never logged.
    void set_auth(std::optional<sio::Json> auth) { m_auth = std::move(auth); }
    void set_listener(SocketListener listener) { m_listener = std::move(listener); }

    // Joins the namespace as soon as the connection is open (and again after each reconnection).
    void open();
    // Leaves the namespace; buffered emits are discarded and waiting acks fail.
    void close();
    bool active() const { return m_active; }
    bool connected() const { return m_connected; }
    // The session id the server gave in its CONNECT answer.
    const std::string& id() const { return m_id; }

    void emit(std::string_view event, sio::Json args);
    // timeout_seconds: real seconds until the callback reports TimedOut; none waits for ever
    // (or until the connection is lost).
    void emit_with_ack(std::string_view event, sio::Json args, AckCallback callback,
                       std::optional<double> timeout_seconds = std::nullopt);

    void on(std::string event, EventHandler handler);
    void off(std::string_view event);

    // Called by the manager.
    void handle_engine_open();
    void handle_packet(sio::SocketPacket packet);
    void handle_engine_close(CloseReason reason);
    void update();

private:
    struct HandlerEntry {
        EventHandler handler;
        bool removed = false;
    };
    struct PendingAck {
        AckCallback callback;
        std::optional<double> deadline;
    };

    void send_or_buffer(sio::SocketPacket packet);
    void dispatch_event(const sio::SocketPacket& packet);
    void handle_ack(const sio::SocketPacket& packet);
    void lose_connection(CloseReason reason);
    void fail_sent_acks();
    AckReply make_reply(std::optional<std::uint64_t> id);

    Manager& m_manager;
    std::string m_nsp;
    const core::Time& m_time;
    std::optional<sio::Json> m_auth;
    SocketListener m_listener;
    bool m_active = false;
    bool m_connected = false;
    std::string m_id;
    std::uint64_t m_next_ack_id = 0;
    std::map<std::uint64_t, PendingAck> m_acks;
    std::deque<sio::SocketPacket> m_send_buffer;
    std::map<std::string, std::vector<std::shared_ptr<HandlerEntry>>, std::less<>> m_handlers;
    // Lets replies created for the server's ack requests notice that the socket is gone.
    std::shared_ptr<Socket*> m_self;
};

} // namespace holdem::net
