#pragma once

#include <string_view>

namespace holdem::net {

// Why a realtime session ended. Only ClientDisconnect and ServerDisconnect are final; every other
// reason means the transport was lost and the manager reconnects.
enum class CloseReason {
    ClientDisconnect, // close() was called
    ServerDisconnect, // the server ended the Socket.IO session
    TransportClose,   // the peer closed the WebSocket or sent an Engine.IO close
    TransportError,   // the WebSocket failed to open or broke
    PingTimeout,      // no heartbeat within pingInterval + pingTimeout
    ParseError,       // the server sent something the codec refused
    ConnectTimeout,   // the handshake did not complete in time
};

std::string_view to_string(CloseReason reason);

inline bool reconnects_after(CloseReason reason) {
    return reason != CloseReason::ClientDisconnect && reason != CloseReason::ServerDisconnect;
}

} // namespace holdem::net
