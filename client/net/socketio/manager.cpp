/*
 * Keeps one Engine.IO connection going and shares it among the namespace sockets. open() starts
 * the engine, whose callbacks lead to handle_open() or handle_close(); after a loss the state can
 * pass through WaitingToReconnect back to start_engine(). update() compares the real clock with
 * m_deadline, which serves both the handshake time-out and the reconnect wait. send() encodes
 * packets into frames, and handle_message() decodes incoming frames and routes them by namespace.
 */
#include "client/net/socketio/manager.h"

#include "common/log.h"

#include <random>

namespace holdem::net {
namespace {

std::function<double()> default_random() {
    // Copies of the returned function share this engine through the pointer, so they continue one
    // random sequence instead of repeating it.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

} // namespace

Manager::Manager(core::WebSocketConnector& connector, const core::Time& time, ManagerSettings settings,
                 std::function<double()> random01)
    : m_time(time), m_settings(settings),
      m_backoff(settings.backoff, random01 ? std::move(random01) : default_random()),
      m_engine(connector, time,
               EngineEvents{
                   [this](const sio::OpenHandshake&) { handle_open(); },
                   [this](sio::Frame payload) { handle_message(std::move(payload)); },
                   [this](CloseReason reason, std::string detail) { handle_close(reason, detail); },
               }) {}

Manager::~Manager() {
    // m_sockets is declared after m_engine and so is destroyed first; closing here keeps the
    // engine from reporting to sockets that are gone.
    m_engine.close();
}

Socket& Manager::socket(const std::string& nsp) {
    auto& slot = m_sockets[nsp];
    if (!slot)
        slot = std::make_unique<Socket>(*this, nsp, m_time);
    return *slot;
}

void Manager::open(std::string url) {
    ++m_generation;
    m_url = std::move(url);
    m_reconnecting = false;
    m_backoff.reset();
    start_engine();
}

void Manager::close() {
    ++m_generation;
    const bool was_open = engine_open();
    m_state = ManagerState::Closed;
    m_reconnecting = false;
    m_engine.close();
    m_decoder.reset();
    if (!was_open)
        return;
    for (auto& [nsp, socket] : m_sockets)
        socket->handle_engine_close(CloseReason::ClientDisconnect);
}

void Manager::start_engine() {
    m_decoder.reset();
    m_state = ManagerState::Opening;
    // With the default 20 seconds, a start at real time 100 expires at the first update() at or
    // after 120.
    m_deadline = m_time.real_time() + m_settings.connect_timeout_seconds;
    m_engine.open(m_url);
}

void Manager::update() {
    const double now = m_time.real_time();
    switch (m_state) {
    case ManagerState::Opening:
        if (now >= m_deadline) {
            // The engine reports nothing for close(), so the time-out is handed to handle_close()
            // directly, which also decides about the next attempt.
            m_engine.close();
            handle_close(CloseReason::ConnectTimeout, "no handshake in time");
        }
        break;
    case ManagerState::WaitingToReconnect:
        if (now >= m_deadline) {
            log_info("realtime: reconnect attempt " + std::to_string(m_backoff.attempts()));
            start_engine();
        }
        break;
    case ManagerState::Open:
        m_engine.update();
        break;
    case ManagerState::Closed:
        break;
    }
    for (auto& [nsp, socket] : m_sockets)
        socket->update();
}

void Manager::send(const sio::SocketPacket& packet) {
    auto encoded = sio::encode_socket_packet(packet);
    // Socket.IO expects the attachments in order right after the text that announces them, so
    // nothing may be sent in between.
    m_engine.send({sio::FrameKind::Text, std::move(encoded.text)});
    for (auto& attachment : encoded.attachments)
        m_engine.send({sio::FrameKind::Binary, std::move(attachment)});
}

void Manager::socket_closed() {
    // One active socket is enough to keep the connection, including one that a callback reopened
    // during its own close().
    for (const auto& [nsp, socket] : m_sockets) {
        if (socket->active())
            return;
    }
    close();
}

void Manager::handle_open() {
    m_state = ManagerState::Open;
    if (m_reconnecting)
        log_info("realtime: reconnected after " + std::to_string(m_backoff.attempts()) + " attempt(s)");
    m_reconnecting = false;
    m_backoff.reset();
    for (auto& [nsp, socket] : m_sockets)
        socket->handle_engine_open();
}

void Manager::handle_message(sio::Frame payload) {
    auto decoded = payload.kind == sio::FrameKind::Binary ? m_decoder.add_binary(payload.bytes)
                                                          : m_decoder.add_text(payload.bytes);
    if (!decoded) {
        m_engine.close();
        handle_close(CloseReason::ParseError, std::string(sio::to_string(decoded.error())));
        return;
    }
    if (!decoded->has_value())
        return;
    auto& packet = **decoded;
    // A lookup with find() instead of socket(), so a packet for an unknown namespace is dropped
    // and creates no socket.
    const auto it = m_sockets.find(packet.nsp);
    if (it != m_sockets.end())
        it->second->handle_packet(std::move(packet));
}

void Manager::handle_close(CloseReason reason, const std::string& detail) {
    log_warning("realtime: connection closed (" + std::string(to_string(reason)) +
                (detail.empty() ? "" : ": " + detail) + ")");
    // Taken before the listeners run. If it is 4 and a listener calls open(), m_generation becomes
    // 5 and the function returns below, so the new Opening state is not overwritten by
    // WaitingToReconnect.
    const auto generation = m_generation;
    m_state = ManagerState::Closed;
    m_decoder.reset();
    for (auto& [nsp, socket] : m_sockets)
        socket->handle_engine_close(reason);
    // A listener may have closed or reopened the manager; its choice stands.
    if (generation != m_generation || !reconnects_after(reason) || !m_settings.reconnection)
        return;
    schedule_reconnect();
}

void Manager::schedule_reconnect() {
    // Checked before a new delay is drawn, so a limit of 0 gives up at the first loss.
    if (m_settings.reconnection_attempts && m_backoff.attempts() >= *m_settings.reconnection_attempts) {
        log_error("realtime: reconnection failed after " + std::to_string(m_backoff.attempts()) +
                  " attempt(s)");
        m_backoff.reset();
        m_reconnecting = false;
        m_state = ManagerState::Closed;
        return;
    }
    const double delay = m_backoff.next_delay();
    m_reconnecting = true;
    m_state = ManagerState::WaitingToReconnect;
    m_deadline = m_time.real_time() + delay;
    log_info("realtime: reconnecting in " + std::to_string(delay) + " s");
}

} // namespace holdem::net
