#pragma once

#include "client/net/session/packet.h"

#include <string>

namespace holdem::net {

// What the watchdog needs of the realtime session's send queue. The queue sends at most one
// packet per frame, and builds each packet from the session state at the moment it is sent, so
// packets that must go out under the current identity have to leave before that state is cleared.
class PacketSender {
public:
    virtual ~PacketSender() = default;

    // Appends a packet to the back of the send queue (`SocketEmit`).
    virtual void queue(std::string name, PacketParams params) = 0;
    // True once every queued packet has been taken off the queue and handed to the connection.
    virtual bool queue_empty() const = 0;
    // Drops every packet still waiting.
    virtual void clear() = 0;
    // Closes the realtime connection.
    virtual void close_connection() = 0;
};

} // namespace holdem::net
