#pragma once

#include "client/core/frame/time.h"
#include "client/core/websocket.h"
#include "client/net/socketio/close_reason.h"
#include "common/sio/frame.h"
#include "common/sio/open_handshake.h"

#include <functional>
#include <memory>
#include <string>

namespace holdem::net {

struct EngineEvents {
    std::function<void(const sio::OpenHandshake&)> on_open;
    // A Socket.IO payload: the text after the message digit, or a binary message's bytes.
    std::function<void(sio::Frame payload)> on_message;
    // Not called for close().
    std::function<void(CloseReason reason, std::string detail)> on_close;
};

enum class EngineState { Closed, Opening, Open };

// Engine.IO over one WebSocket: handshake, answering the server's pings, and noticing a dead
// connection. The heartbeat is measured on the frame clock's real time; update() checks it.
class EngineConnection {
public:
    EngineConnection(core::WebSocketConnector& connector, const core::Time& time, EngineEvents events);
    ~EngineConnection();
    EngineConnection(const EngineConnection&) = delete;
    EngineConnection& operator=(const EngineConnection&) = delete;

    // Closes any current connection without a callback, then opens a new one.
    void open(std::string url);
    // Dropped unless the connection is open.
    void send(sio::Frame payload);
    void close();
    void update();

    EngineState state() const { return m_state; }
    const sio::OpenHandshake& handshake() const { return m_handshake; }

private:
    void handle_frame(sio::Frame frame);
    void handle_transport_closed(std::string error);
    void fail(CloseReason reason, std::string detail);
    void arm_heartbeat();

    core::WebSocketConnector& m_connector;
    const core::Time& m_time;
    EngineEvents m_events;
    std::unique_ptr<core::WebSocketConnection> m_connection;
    EngineState m_state = EngineState::Closed;
    sio::OpenHandshake m_handshake;
    double m_heartbeat_deadline = 0;
};

} // namespace holdem::net
