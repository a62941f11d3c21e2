#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace holdem::core {

// Runs on the frame thread with the event's first argument (null when it carried none).
using RealtimeHandler = std::function<void(const nlohmann::ordered_json& payload)>;

// The client's one realtime connection (Socket.IO over WebSocket), as the core sees it.
// Every member is called on the frame thread; handlers run there too, in arrival order.
class Realtime {
public:
    virtual ~Realtime() = default;

    // Opens the connection to a ws:// or wss:// URL that carries the Engine.IO path and query.
    // A connection already open or opening is closed first. A dropped connection reconnects by
    // itself until close() is called.
    virtual void connect(std::string url) = 0;
    // Deliberate close: never reconnects. Safe twice and from any state.
    virtual void close() = 0;
    // The server has accepted the Socket.IO session and the transport is up.
    virtual bool connected() const = 0;

    // Sends a named event with one JSON argument. While not connected the event is buffered and
    // sent once the session is (re-)established; close() discards the buffer.
    virtual void emit(std::string_view event, nlohmann::ordered_json payload) = 0;

    // Several handlers may be registered for one name; they run in registration order.
    virtual void on(std::string event, RealtimeHandler handler) = 0;
    // Removes every handler of the name; a removed handler does not run again, even for the
    // event being dispatched.
    virtual void off(std::string_view event) = 0;
};

} // namespace holdem::core
