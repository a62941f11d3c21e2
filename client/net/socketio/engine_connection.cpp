/*
 * Runs one Engine.IO session at a time over a WebSocket. open() starts the transport, the first
 * frame must carry the handshake, and after that message payloads pass to on_message while pings
 * are answered here. The owner has to call update() regularly, since a silent server is noticed
 * only there. Failures meet in fail(), which closes the session before reporting the reason.
 */
#include "client/net/socketio/engine_connection.h"

#include "common/log.h"
#include "common/sio/engine_packet.h"

namespace holdem::net {

EngineConnection::EngineConnection(core::WebSocketConnector& connector, const core::Time& time,
                                   EngineEvents events)
    : m_connector(connector), m_time(time), m_events(std::move(events)) {}

// Closes silently: on_close is raised by fail() alone, so neither destruction nor an explicit
// close() reports anything.
EngineConnection::~EngineConnection() {
    close();
}

void EngineConnection::open(std::string url) {
    // Drops any earlier connection, so reopening never leaves two.
    close();
    m_state = EngineState::Opening;
    core::WebSocketHandlers handlers;
    handlers.on_frame = [this](sio::Frame frame) { handle_frame(std::move(frame)); };
    handlers.on_closed = [this](std::string error) { handle_transport_closed(std::move(error)); };
    m_connection = m_connector.connect(std::move(url), std::move(handlers));
}

void EngineConnection::send(sio::Frame payload) {
    // Payloads sent before the handshake or after closing are discarded, not kept for later.
    if (m_state != EngineState::Open)
        return;
    if (payload.kind == sio::FrameKind::Binary)
        m_connection->send(sio::encode_engine_packet(sio::engine_binary_message(std::move(payload.bytes))));
    else
        m_connection->send(sio::encode_engine_packet(sio::engine_message(std::move(payload.bytes))));
}

void EngineConnection::close() {
    // Set before the transport is closed, so a closed callback raised by that call finds this
    // state and is ignored instead of being reported as a failure.
    m_state = EngineState::Closed;
    // Moved out first: closing may not re-enter this object through a stale pointer.
    if (auto connection = std::move(m_connection))
        connection->close();
}

void EngineConnection::update() {
    if (m_state == EngineState::Open && m_time.real_time() > m_heartbeat_deadline)
        fail(CloseReason::PingTimeout, "no ping from the server");
}

// Interval and timeout are added: 25000 ms and 20000 ms put the deadline 45 s from now.
void EngineConnection::arm_heartbeat() {
    const auto window_ms = m_handshake.ping_interval_ms + m_handshake.ping_timeout_ms;
    m_heartbeat_deadline = m_time.real_time() + static_cast<double>(window_ms) / 1000.0;
}

void EngineConnection::handle_frame(sio::Frame frame) {
    if (m_state == EngineState::Closed)
        return;
    auto packet = sio::decode_engine_frame(frame.kind, frame.bytes);
    if (!packet)
        return fail(CloseReason::ParseError, std::string(sio::to_string(packet.error())));

    if (m_state == EngineState::Opening) {
        if (packet->type != sio::EnginePacketType::Open)
            return fail(CloseReason::ParseError, "expected the open packet");
        auto handshake = sio::decode_open_handshake(packet->data);
        if (!handshake)
            return fail(CloseReason::ParseError, std::string(sio::to_string(handshake.error())));
        m_handshake = std::move(*handshake);
        m_state = EngineState::Open;
        arm_heartbeat();
        if (m_events.on_open)
            m_events.on_open(m_handshake);
        return;
    }

    // Any packet that decodes proves the server is alive, so each one moves the deadline, not just
    // a ping.
    arm_heartbeat();
    switch (packet->type) {
    case sio::EnginePacketType::Ping:
        // The pong carries the ping's own data back.
        m_connection->send(sio::encode_engine_packet({sio::EnginePacketType::Pong, packet->data}));
        return;
    case sio::EnginePacketType::Message:
        if (m_events.on_message)
            m_events.on_message({packet->kind, std::move(packet->data)});
        return;
    case sio::EnginePacketType::Close:
        return fail(CloseReason::TransportClose, "the server closed the session");
    case sio::EnginePacketType::Open:
        return fail(CloseReason::ParseError, "a second open packet");
    case sio::EnginePacketType::Pong:
    case sio::EnginePacketType::Upgrade:
    case sio::EnginePacketType::Noop:
        return;
    }
}

void EngineConnection::handle_transport_closed(std::string error) {
    if (m_state == EngineState::Closed)
        return;
    // Only an open session that ends without an error text counts as TransportClose. A close
    // during the handshake is a TransportError even with no text, because the session never
    // opened.
    const auto reason = m_state == EngineState::Open && error.empty() ? CloseReason::TransportClose
                                                                      : CloseReason::TransportError;
    fail(reason, std::move(error));
}

void EngineConnection::fail(CloseReason reason, std::string detail) {
    // Closing first lets on_close call open() again: the old connection is already gone, and
    // nothing here runs after the callback to undo the new one.
    close();
    if (m_events.on_close)
        m_events.on_close(reason, std::move(detail));
}

} // namespace holdem::net
