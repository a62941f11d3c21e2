#pragma once

// Blocking loopback clients for the server's tests: the web API over HTTP and the realtime
// endpoint over WebSocket, speaking through the shared codec. Every read has a deadline so a
// broken server fails a test instead of hanging it.

#include "common/protocol/payload_check.h"
#include "server/web/multipart.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace holdem::server::testing {

using Json = nlohmann::ordered_json;

struct HttpAnswer {
    int status = 0;
    std::string body;
    Json json() const { return Json::parse(body, nullptr, false); }
};

HttpAnswer http_post(std::uint16_t port, const std::string& path, const FormFields& fields,
                     const std::optional<std::string>& token = std::nullopt);
HttpAnswer http_get(std::uint16_t port, const std::string& path);

struct Event {
    std::string name;
    Json payload;
};

class RealtimeClient {
public:
    RealtimeClient();
    ~RealtimeClient();

    // Upgrades, reads the open packet and joins the main namespace.
    bool connect(std::uint16_t port, const std::string& target = "/socket.io/?EIO=4&transport=websocket");
    // Upgrades and reads the open packet only; the caller sends its own CONNECT.
    bool open(std::uint16_t port, const std::string& target = "/socket.io/?EIO=4&transport=websocket");
    void emit(const std::string& name, const Json& payload);
    // A packet as the client writes it: the values by member name, sent in the contract's order.
    // A value missing or one too many is a contract fault.
    void send(std::string_view packet, const std::vector<std::pair<std::string, std::string>>& values);
    void send_text(const std::string& frame);
    // The next Socket.IO event (server pings are answered on the way); nullopt once closed.
    std::optional<Event> next_event();
    // The next event with this name, skipping others (app-level "Ping" and the like).
    std::optional<Event> next_named(const std::string& name);
    // True once the server has closed the connection (reads until it does).
    bool wait_closed();

    // Where what was sent or received broke the wire contract (an event it does not declare, a
    // member missing, mistyped, undeclared or out of order), since the last call.
    std::vector<std::string> take_contract_faults() { return std::exchange(m_contract_faults, {}); }

private:
    std::optional<std::string> read_frame();
    void check_against_contract(const Event& event);

    // The WebSocket and its io_context; Beast stays out of this header, which many tests include.
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    bool m_open = false;
    std::vector<std::string> m_contract_faults;
};

} // namespace holdem::server::testing
