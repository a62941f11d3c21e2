#pragma once

// What a program puts behind the realtime endpoint: the game's session dispatcher, or the echo
// used for conformance checks.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::server {

using ConnectionId = std::uint64_t;

class SocketApp {
public:
    virtual ~SocketApp() = default;

    virtual bool accepts_namespace(std::string_view nsp) const = 0;

    // Called on the connection's own strand. `args` is the array of an event's arguments.
    virtual void on_connect(ConnectionId id, const std::string& nsp, const nlohmann::ordered_json& auth) = 0;
    virtual void on_event(ConnectionId id, const std::string& nsp, const std::string& name,
                          nlohmann::ordered_json args, std::optional<std::uint64_t> ack_id) = 0;
    // The namespace was left, or the whole connection ended.
    virtual void on_disconnect(ConnectionId id, const std::string& nsp) = 0;
};

} // namespace holdem::server
