#pragma once

// The realtime endpoint: WebSocket-only Engine.IO v4 with Socket.IO v5 on top, at "/socket.io/",
// and optionally a plain Engine.IO echo at "/engine.io/" (the conformance echo program).

#include "server/realtime/socket_app.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace holdem::server {

struct EndpointSettings {
    std::string bind_address = "127.0.0.1";
    std::uint16_t port = 10715; // 0 picks a free port (tests)
    int ping_interval_ms = 25000;
    int ping_timeout_ms = 20000;
    int connect_timeout_ms = 45000;
    std::int64_t max_payload = 1000000;
    std::size_t max_outgoing_queue = 1024; // a client that falls further behind is dropped
    enum class EnginePath { Off, Echo } engine_path = EnginePath::Off;
};

class RealtimeEndpoint {
public:
    RealtimeEndpoint(boost::asio::io_context& io, EndpointSettings settings, SocketApp& app);
    ~RealtimeEndpoint();

    // Binds and starts accepting; false when the address cannot be bound.
    bool start();
    // Stops accepting and closes every connection.
    void stop();
    std::uint16_t port() const;

    // Thread-safe; do nothing for a connection that has gone.
    void emit(ConnectionId id, const std::string& nsp, std::string_view name, nlohmann::ordered_json args);
    void ack(ConnectionId id, const std::string& nsp, std::uint64_t ack_id, nlohmann::ordered_json args);
    // Sends what is queued, then closes.
    void close(ConnectionId id);
    std::size_t connection_count() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace holdem::server
