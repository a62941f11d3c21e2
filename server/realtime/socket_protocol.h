#pragma once

// The Socket.IO layer of one connection, without any I/O: Engine.IO messages in, frames and
// application calls out. Not thread-safe; the connection calls it from its strand.

#include "common/sio/frame.h"
#include "common/sio/socket_packet.h"
#include "server/realtime/socket_app.h"

#include <functional>
#include <set>
#include <string>

namespace holdem::server {

enum class ProtocolVerdict { KeepOpen, Close };

class SocketProtocol {
public:
    using SendFrame = std::function<void(sio::Frame)>;

    SocketProtocol(ConnectionId id, SocketApp& app, SendFrame send);

    // One Engine.IO message (text data after the "4", or a binary frame's bytes).
    ProtocolVerdict on_text_message(std::string_view text);
    ProtocolVerdict on_binary_message(std::string_view bytes);

    // The connection ended: every joined namespace is left.
    void on_closed();

    bool any_namespace_joined() const { return !m_namespaces.empty(); }

    // Outgoing, for the application.
    void emit(const std::string& nsp, std::string_view name, nlohmann::ordered_json args);
    void ack(const std::string& nsp, std::uint64_t ack_id, nlohmann::ordered_json args);

private:
    ProtocolVerdict handle(sio::SocketPacket packet);
    void send_packet(const sio::SocketPacket& packet);

    ConnectionId m_id;
    SocketApp& m_app;
    SendFrame m_send;
    sio::SocketDecoder m_decoder;
    std::set<std::string> m_namespaces;
};

} // namespace holdem::server
