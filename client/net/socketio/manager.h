#pragma once

#include "client/core/frame/time.h"
#include "client/core/websocket.h"
#include "client/net/socketio/backoff.h"
#include "client/net/socketio/close_reason.h"
#include "client/net/socketio/engine_connection.h"
#include "client/net/socketio/socket.h"
#include "common/sio/socket_packet.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace holdem::net {

struct ManagerSettings {
    bool reconnection = true;
    std::optional<unsigned> reconnection_attempts; // none: unlimited
    Backoff::Settings backoff;
    // Real seconds from starting a connection until the Engine.IO handshake must have arrived.
    double connect_timeout_seconds = 20.0;
};

enum class ManagerState { Closed, Opening, Open, WaitingToReconnect };

// Owns the one Engine.IO connection, reconnects it after a loss with its own back-off, and
// routes Socket.IO packets to the namespaces' sockets. Frame thread only; update() every frame.
class Manager {
public:
    // random01: uniform values in [0, 1) for the back-off's jitter.
    Manager(core::WebSocketConnector& connector, const core::Time& time, ManagerSettings settings,
            std::function<double()> random01);
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Starts connecting; an open connection is replaced.
    void open(std::string url);
    // Deliberate close: no reconnection until the next open().
    void close();
    void update();

    // The socket of a namespace, created on first use; it lives as long as the manager.
    Socket& socket(const std::string& nsp);

    ManagerState state() const { return m_state; }
    bool engine_open() const { return m_engine.state() == EngineState::Open; }
    unsigned reconnect_attempts() const { return m_backoff.attempts(); }

    // Used by the sockets.
    void send(const sio::SocketPacket& packet);
    void socket_closed();

private:
    void start_engine();
    void handle_open();
    void handle_message(sio::Frame payload);
    void handle_close(CloseReason reason, const std::string& detail);
    void schedule_reconnect();

    const core::Time& m_time;
    ManagerSettings m_settings;
    Backoff m_backoff;
    EngineConnection m_engine;
    sio::SocketDecoder m_decoder;
    std::string m_url;
    ManagerState m_state = ManagerState::Closed;
    // Changes on every open() and close(), so a callback can tell that one of them ran meanwhile.
    unsigned m_generation = 0;
    bool m_reconnecting = false;
    double m_deadline = 0; // connect time-out while Opening, next attempt while WaitingToReconnect
    std::map<std::string, std::unique_ptr<Socket>> m_sockets;
};

} // namespace holdem::net
