/*
 * Wraps a websocket connector so that a listener sees decoded events in both directions, while the
 * frames themselves pass on unchanged. Each connection has one decoder per direction, and the
 * listener is shared by the tap, its connections and their handlers.
 */
#include "client/app/runtime/packet_tap.h"

#include "client/app/runtime/socket_event.h"
#include "common/sio/socket_packet.h"

namespace holdem::app {

class PacketTap::Connection final : public core::WebSocketConnection {
public:
    Connection(std::unique_ptr<core::WebSocketConnection> inner, std::shared_ptr<PacketListener> listener)
        : m_inner(std::move(inner)), m_listener(std::move(listener)) {}
    // The frame is decoded before it is moved on; one that yields no event is still sent.
    void send(sio::Frame frame) override {
        if (auto event = event_of(frame, m_from_client))
            (*m_listener)(PacketSide::Client, event->first, event->second);
        m_inner->send(std::move(frame));
    }
    void close() override { m_inner->close(); }

private:
    std::unique_ptr<core::WebSocketConnection> m_inner;
    std::shared_ptr<PacketListener> m_listener;
    sio::SocketDecoder m_from_client;
};

PacketTap::PacketTap(core::WebSocketConnector& inner, PacketListener listener)
    : m_inner(inner), m_listener(std::make_shared<PacketListener>(std::move(listener))) {}

std::unique_ptr<core::WebSocketConnection> PacketTap::connect(std::string url,
                                                              core::WebSocketHandlers handlers) {
    // Shared ownership ties the decoder's life to the handler, which may be copied and outlasts
    // this call.
    auto from_server = std::make_shared<sio::SocketDecoder>();
    // The listener is captured by shared pointer, so the handler does not depend on the tap
    // staying alive.
    handlers.on_frame = [listener = m_listener, from_server,
                         on_frame = std::move(handlers.on_frame)](sio::Frame frame) {
        if (auto event = event_of(frame, *from_server))
            (*listener)(PacketSide::Server, event->first, event->second);
        on_frame(std::move(frame));
    };
    return std::make_unique<Connection>(m_inner.connect(std::move(url), std::move(handlers)), m_listener);
}

} // namespace holdem::app
