/*
 * Gives each close reason a fixed text. The views point to string literals, so they stay valid for
 * the whole process.
 */
#include "client/net/socketio/close_reason.h"

namespace holdem::net {

std::string_view to_string(CloseReason reason) {
    switch (reason) {
    case CloseReason::ClientDisconnect:
        return "client disconnect";
    case CloseReason::ServerDisconnect:
        return "server disconnect";
    case CloseReason::TransportClose:
        return "transport close";
    case CloseReason::TransportError:
        return "transport error";
    case CloseReason::PingTimeout:
        return "ping timeout";
    case CloseReason::ParseError:
        return "parse error";
    case CloseReason::ConnectTimeout:
        return "connect timeout";
    }
    // With no default case, compilers can warn about an unhandled enumerator; this covers values
    // outside the enumeration.
    return "unknown";
}

} // namespace holdem::net
