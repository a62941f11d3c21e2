#pragma once

#include "common/sio/frame.h"

#include <functional>
#include <memory>
#include <string>

namespace holdem::core {

// Callbacks of one WebSocket connection. They run on the frame thread (the transport posts them
// to the inbox's realtime lane), in the order the events happened.
struct WebSocketHandlers {
    std::function<void()> on_open;
    std::function<void(sio::Frame frame)> on_frame;
    // The connection failed to open or ended without close() being called: error is empty when
    // the peer closed it cleanly, otherwise it says what failed.
    std::function<void(std::string error)> on_closed;
};

// One connection attempt. Destroying it closes it; no handler runs after close() or destruction.
class WebSocketConnection {
public:
    virtual ~WebSocketConnection() = default;
    // Frames sent before the connection opened are sent once it does, in order.
    virtual void send(sio::Frame frame) = 0;
    // Safe twice and from any state.
    virtual void close() = 0;
};

class WebSocketConnector {
public:
    virtual ~WebSocketConnector() = default;
    // url: ws://host[:port]/path?query or wss://... Failures are reported through on_closed.
    virtual std::unique_ptr<WebSocketConnection> connect(std::string url, WebSocketHandlers handlers) = 0;
};

} // namespace holdem::core
