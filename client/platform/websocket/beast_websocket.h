#pragma once

#include "client/core/websocket.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace holdem::platform {

struct WebSocketSettings {
    // Hands a callback to the frame thread: the inbox's realtime lane in the client.
    std::function<void(std::function<void()>)> post_to_frame;
    // Larger messages end the connection instead of growing memory without bound.
    std::size_t max_message_bytes = 16 * 1024 * 1024;
    // Limits each of name resolution plus TCP connect, TLS handshake, WebSocket handshake and close.
    std::chrono::seconds handshake_timeout{20};
    // wss:// trusts the system's certificate store, plus this PEM file when set.
    std::string extra_ca_file;
};

// Boost.Beast WebSocket client on one I/O thread, for ws:// and wss:// (certificate and host
// name verification, SNI). Callbacks reach the frame thread through settings.post_to_frame in
// the order the events happened. Destroying the connector ends every connection and joins the
// thread; connections that outlive it are inert.
class BeastWebSocketConnector final : public core::WebSocketConnector {
public:
    explicit BeastWebSocketConnector(WebSocketSettings settings);
    ~BeastWebSocketConnector() override;
    BeastWebSocketConnector(const BeastWebSocketConnector&) = delete;
    BeastWebSocketConnector& operator=(const BeastWebSocketConnector&) = delete;

    std::unique_ptr<core::WebSocketConnection> connect(std::string url,
                                                       core::WebSocketHandlers handlers) override;

    struct Worker;

private:
    std::shared_ptr<Worker> m_worker;
};

} // namespace holdem::platform
