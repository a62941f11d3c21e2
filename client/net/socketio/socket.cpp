/*
 * Runs one namespace's session on top of the manager's shared connection. m_active records that
 * the owner wants the namespace, while m_connected records that the server has accepted it, so a
 * lost connection clears the second and leaves the first for the next rejoin. Emits go straight
 * out when connected and wait in m_send_buffer otherwise. Incoming packets arrive through
 * handle_packet(), which completes the handshake, runs event handlers or settles the callbacks
 * held in m_acks.
 */
#include "client/net/socketio/socket.h"

#include "client/net/socketio/manager.h"
#include "common/log.h"
#include "common/sio/json_guard.h"

#include <algorithm>

namespace holdem::net {

Socket::Socket(Manager& manager, std::string nsp, const core::Time& time)
    : m_manager(manager), m_nsp(std::move(nsp)), m_time(time), m_self(std::make_shared<Socket*>(this)) {}

void Socket::open() {
    if (m_active)
        return;
    m_active = true;
    // If the engine is not open yet, nothing is sent here; the manager calls handle_engine_open()
    // once the handshake is done.
    if (m_manager.engine_open())
        handle_engine_open();
}

void Socket::close() {
    if (!m_active && !m_connected)
        return;
    const bool was_connected = m_connected;
    if (was_connected)
        m_manager.send(sio::socket_disconnect(m_nsp));
    // The state is cleared before any callback runs, so a callback sees a closed socket and may
    // open it again.
    m_active = false;
    m_connected = false;
    m_send_buffer.clear();
    // Moved out first because a callback may add new entries to m_acks, which would disturb the
    // loop. Acks of buffered packets fail too, since the buffer was just discarded.
    auto acks = std::exchange(m_acks, {});
    for (auto& [id, ack] : acks)
        ack.callback(AckOutcome::Disconnected, sio::Json::array());
    if (was_connected && m_listener.on_disconnect)
        m_listener.on_disconnect(CloseReason::ClientDisconnect);
    // Comes after m_active is cleared, because the manager closes the connection once it finds no
    // active socket. m_connected is already false, so that close does not report a second
    // disconnect here.
    m_manager.socket_closed();
}

void Socket::emit(std::string_view event, sio::Json args) {
    send_or_buffer(sio::socket_event(m_nsp, event, std::move(args)));
}

void Socket::emit_with_ack(std::string_view event, sio::Json args, AckCallback callback,
                           std::optional<double> timeout_seconds) {
    // The counter is not reset on reconnection, so a late answer to an old id cannot settle a
    // newer request.
    const auto id = m_next_ack_id++;
    std::optional<double> deadline;
    // Time spent in the send buffer counts: a 5 second time-out set at real time 100 expires at
    // the first update() at or after 105, sent or not.
    if (timeout_seconds)
        deadline = m_time.real_time() + *timeout_seconds;
    m_acks[id] = PendingAck{std::move(callback), deadline};
    send_or_buffer(sio::socket_event(m_nsp, event, std::move(args), id));
}

void Socket::on(std::string event, EventHandler handler) {
    m_handlers[std::move(event)].push_back(std::make_shared<HandlerEntry>(HandlerEntry{std::move(handler)}));
}

void Socket::off(std::string_view event) {
    const auto it = m_handlers.find(event);
    if (it == m_handlers.end())
        return;
    // A running dispatch_event() works on its own copy of the list, so erasing the map entry alone
    // would not stop the remaining handlers; the shared flag does.
    for (auto& entry : it->second)
        entry->removed = true;
    m_handlers.erase(it);
}

void Socket::send_or_buffer(sio::SocketPacket packet) {
    if (m_connected)
        m_manager.send(packet);
    else
        m_send_buffer.push_back(std::move(packet));
}

void Socket::handle_engine_open() {
    // This only asks to join. m_connected stays false, and emits stay buffered, until the server's
    // CONNECT answer arrives.
    if (m_active)
        m_manager.send(sio::socket_connect(m_nsp, m_auth));
}

void Socket::handle_packet(sio::SocketPacket packet) {
    if (!m_active)
        return;
    switch (packet.type) {
    case sio::SocketPacketType::Connect: {
        const sio::Json data = packet.data.value_or(sio::Json());
        if (!data.is_object() || !data.contains("sid") || !data["sid"].is_string()) {
            log_warning("realtime: the server's namespace answer has no session id");
            if (m_listener.on_connect_error)
                m_listener.on_connect_error(sio::Json());
            return;
        }
        m_id = data["sid"].get<std::string>();
        m_connected = true;
        // Emptied before sending so that fail_sent_acks() no longer counts these packets as
        // waiting. They leave before on_connect runs, so earlier emits precede those the listener
        // makes.
        auto buffered = std::exchange(m_send_buffer, {});
        for (auto& waiting : buffered)
            m_manager.send(waiting);
        if (m_listener.on_connect)
            m_listener.on_connect();
        return;
    }
    case sio::SocketPacketType::ConnectError: {
        // m_active stays true after a refusal, so the socket asks again when the engine next
        // opens.
        m_connected = false;
        const auto data = packet.data.value_or(sio::Json());
        const auto message = data.is_object()   ? data.value("message", std::string{})
                             : data.is_string() ? data.get<std::string>()
                                                : std::string{};
        log_warning("realtime: namespace " + m_nsp + " refused: " + message);
        if (m_listener.on_connect_error)
            m_listener.on_connect_error(data);
        return;
    }
    case sio::SocketPacketType::Disconnect:
        if (!m_connected)
            return;
        lose_connection(CloseReason::ServerDisconnect);
        // Unlike a lost connection, a disconnect by the server also ends the wish to be joined, so
        // a later engine open does not rejoin by itself.
        m_active = false;
        m_manager.socket_closed();
        return;
    case sio::SocketPacketType::Event:
    case sio::SocketPacketType::BinaryEvent:
        if (m_connected)
            dispatch_event(packet);
        return;
    case sio::SocketPacketType::Ack:
    case sio::SocketPacketType::BinaryAck:
        handle_ack(packet);
        return;
    }
}

void Socket::dispatch_event(const sio::SocketPacket& packet) {
    const auto& first = packet.data->front();
    // A name that is not a string is matched by its JSON text: the number 7 finds handlers
    // registered for "7".
    const std::string name = first.is_string() ? first.get<std::string>() : sio::dump_json(first);
    const auto it = m_handlers.find(name);
    if (it == m_handlers.end())
        return;
    const auto entries = it->second; // handlers may register or remove handlers while they run
    const auto args = sio::event_args(packet);
    const auto reply = make_reply(packet.id);
    for (const auto& entry : entries) {
        if (!entry->removed)
            entry->handler(args, reply);
    }
}

AckReply Socket::make_reply(std::optional<std::uint64_t> id) {
    if (!id)
        return {};
    // The reply may outlive the socket, so it holds a weak pointer and does nothing once m_self is
    // gone. The answered flag is shared by all copies of the reply, so at most one acknowledgement
    // is sent.
    std::weak_ptr<Socket*> self = m_self;
    auto answered = std::make_shared<bool>(false);
    return [self, answered, id = *id](sio::Json args) {
        const auto socket = self.lock();
        if (!socket || *answered || !(*socket)->m_connected)
            return;
        *answered = true;
        (*socket)->m_manager.send(sio::socket_ack((*socket)->m_nsp, id, std::move(args)));
    };
}

void Socket::handle_ack(const sio::SocketPacket& packet) {
    if (!packet.id)
        return;
    const auto it = m_acks.find(*packet.id);
    if (it == m_acks.end()) {
        log_debug("realtime: acknowledgement for an unknown id");
        return;
    }
    // The entry is removed before the call, so the callback can emit or close the socket without
    // being run a second time.
    auto callback = std::move(it->second.callback);
    m_acks.erase(it);
    callback(AckOutcome::Answered, packet.data.value_or(sio::Json::array()));
}

void Socket::handle_engine_close(CloseReason reason) {
    if (m_connected)
        lose_connection(reason);
}

void Socket::lose_connection(CloseReason reason) {
    m_connected = false;
    fail_sent_acks();
    if (m_listener.on_disconnect)
        m_listener.on_disconnect(reason);
}

void Socket::fail_sent_acks() {
    // Acks of packets still waiting in the buffer stay: those packets have not been sent yet.
    std::vector<AckCallback> failed;
    for (auto it = m_acks.begin(); it != m_acks.end();) {
        const auto id = it->first;
        const bool buffered = std::any_of(m_send_buffer.begin(), m_send_buffer.end(),
                                          [id](const sio::SocketPacket& packet) { return packet.id == id; });
        if (buffered) {
            ++it;
            continue;
        }
        failed.push_back(std::move(it->second.callback));
        it = m_acks.erase(it);
    }
    // Run after the scan, because a callback may emit with a new ack and change m_acks.
    for (auto& callback : failed)
        callback(AckOutcome::Disconnected, sio::Json::array());
}

void Socket::update() {
    const double now = m_time.real_time();
    std::vector<AckCallback> expired;
    for (auto it = m_acks.begin(); it != m_acks.end();) {
        if (!it->second.deadline || now < *it->second.deadline) {
            ++it;
            continue;
        }
        const auto id = it->first;
        // Withdraws a packet that is still waiting, so the server does not receive an event whose
        // caller was told it timed out. Packets without an id do not match.
        std::erase_if(m_send_buffer, [id](const sio::SocketPacket& packet) { return packet.id == id; });
        expired.push_back(std::move(it->second.callback));
        it = m_acks.erase(it);
    }
    for (auto& callback : expired)
        callback(AckOutcome::TimedOut, sio::Json::array());
}

} // namespace holdem::net
