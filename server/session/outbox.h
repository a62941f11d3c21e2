#pragma once

#include "server/realtime/socket_app.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace holdem::server {

// Where the game logic sends events: one JSON object per event on the main namespace.
class Outbox {
public:
    virtual ~Outbox() = default;
    virtual void emit(ConnectionId connection, std::string_view event,
                      const nlohmann::ordered_json& payload) = 0;
    // Sends what is queued for the connection, then closes it.
    virtual void close(ConnectionId connection) = 0;
};

} // namespace holdem::server
