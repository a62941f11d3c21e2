/*
 * Turns decoded Socket.IO packets into application calls, and the application's emits and acks
 * into frames. Text and binary messages feed one decoder, and each packet it yields goes through
 * handle(), which acts on its type. The set of joined namespaces gates both directions: events,
 * emits and acks for a namespace outside it are dropped. Nothing here closes the connection; the
 * verdict tells the caller whether to, and on_closed() then reports the namespaces still joined as
 * left.
 */
#include "server/realtime/socket_protocol.h"

#include "common/log.h"
#include "common/sio/codec_error.h"
#include "common/sio/engine_packet.h"
#include "server/util/secure_random.h"

namespace holdem::server {

SocketProtocol::SocketProtocol(ConnectionId id, SocketApp& app, SendFrame send)
    : m_id(id), m_app(app), m_send(std::move(send)) {}

ProtocolVerdict SocketProtocol::on_text_message(std::string_view text) {
    auto packet = m_decoder.add_text(text);
    if (!packet) {
        log_warning("realtime: connection " + std::to_string(m_id) + " sent a bad packet (" +
                    std::string(sio::to_string(packet.error())) + "), closing");
        return ProtocolVerdict::Close;
    }
    // Success without a value means no packet is ready to handle yet, so the connection simply
    // waits for the next message.
    if (!packet->has_value())
        return ProtocolVerdict::KeepOpen;
    return handle(std::move(**packet));
}

ProtocolVerdict SocketProtocol::on_binary_message(std::string_view bytes) {
    auto packet = m_decoder.add_binary(bytes);
    if (!packet) {
        log_warning("realtime: connection " + std::to_string(m_id) + " sent a bad attachment (" +
                    std::string(sio::to_string(packet.error())) + "), closing");
        return ProtocolVerdict::Close;
    }
    if (!packet->has_value())
        return ProtocolVerdict::KeepOpen;
    return handle(std::move(**packet));
}

ProtocolVerdict SocketProtocol::handle(sio::SocketPacket packet) {
    switch (packet.type) {
    case sio::SocketPacketType::Connect: {
        if (!m_app.accepts_namespace(packet.nsp)) {
            send_packet(sio::socket_connect_error(packet.nsp, "Invalid namespace"));
            return ProtocolVerdict::KeepOpen;
        }
        // A repeated CONNECT is ignored: no second sid goes out and the application does not see
        // the same join twice.
        if (m_namespaces.contains(packet.nsp))
            return ProtocolVerdict::KeepOpen;
        // Joining comes before on_connect() so that an emit made inside that call passes the
        // namespace check, and the answer is sent first so that the client gets it ahead of such
        // events.
        m_namespaces.insert(packet.nsp);
        nlohmann::ordered_json answer = {{"sid", random_hex(10)}};
        send_packet(sio::socket_connect(packet.nsp, answer));
        auto auth = packet.data ? *packet.data : nlohmann::ordered_json::object();
        m_app.on_connect(m_id, packet.nsp, auth);
        return ProtocolVerdict::KeepOpen;
    }
    case sio::SocketPacketType::Disconnect:
        // Erasing first means a namespace that was never joined, or was already left, does not
        // reach the application.
        if (m_namespaces.erase(packet.nsp) > 0)
            m_app.on_disconnect(m_id, packet.nsp);
        return ProtocolVerdict::KeepOpen;
    case sio::SocketPacketType::Event:
    case sio::SocketPacketType::BinaryEvent: {
        if (!m_namespaces.contains(packet.nsp)) {
            log_debug("realtime: event for a namespace not joined, dropped");
            return ProtocolVerdict::KeepOpen;
        }
        auto name = sio::event_name(packet);
        if (name.empty()) {
            log_warning("realtime: event without a usable name, dropped");
            return ProtocolVerdict::KeepOpen;
        }
        // A named event's data is a non-empty array: the arguments are the rest, moved, not copied.
        auto& items = packet.data->get_ref<nlohmann::ordered_json::array_t&>();
        // Dropping the name leaves just the arguments: ["bet", 50] reaches the application as name
        // "bet" with args [50], and ["ping"] arrives with an empty array.
        items.erase(items.begin());
        m_app.on_event(m_id, packet.nsp, name, std::move(*packet.data), packet.id);
        return ProtocolVerdict::KeepOpen;
    }
    case sio::SocketPacketType::Ack:
    case sio::SocketPacketType::BinaryAck:
        // The server never asks for acknowledgements.
        return ProtocolVerdict::KeepOpen;
    case sio::SocketPacketType::ConnectError:
        log_warning("realtime: a client may not send CONNECT_ERROR, closing");
        return ProtocolVerdict::Close;
    }
    return ProtocolVerdict::Close;
}

void SocketProtocol::on_closed() {
    // The set is emptied before the calls, so an emit from inside on_disconnect() is dropped, and
    // a second on_closed() reports nothing.
    auto joined = std::move(m_namespaces);
    m_namespaces.clear();
    for (const auto& nsp : joined)
        m_app.on_disconnect(m_id, nsp);
}

void SocketProtocol::emit(const std::string& nsp, std::string_view name, nlohmann::ordered_json args) {
    if (!m_namespaces.contains(nsp))
        return;
    send_packet(sio::socket_event(nsp, name, std::move(args)));
}

void SocketProtocol::ack(const std::string& nsp, std::uint64_t ack_id, nlohmann::ordered_json args) {
    if (!m_namespaces.contains(nsp))
        return;
    send_packet(sio::socket_ack(nsp, ack_id, std::move(args)));
}

void SocketProtocol::send_packet(const sio::SocketPacket& packet) {
    // The text frame must precede its attachments, which the receiver matches by order. In the
    // default namespace, 2["hi"] goes out as 42["hi"]; binary frames get no digit.
    auto encoded = sio::encode_socket_packet(packet);
    // The Engine.IO message type digit, prefixed in place.
    encoded.text.insert(encoded.text.begin(),
                        static_cast<char>('0' + static_cast<int>(sio::EnginePacketType::Message)));
    m_send({sio::FrameKind::Text, std::move(encoded.text)});
    for (auto& attachment : encoded.attachments)
        m_send({sio::FrameKind::Binary, std::move(attachment)});
}

} // namespace holdem::server
