#pragma once

// The conformance echo: "auth" on connect with the handshake's auth object, "message" answered
// by "message-back" with the same arguments, "message-with-ack" acknowledged with its
// arguments; namespaces "/" and "/custom".

#include "server/realtime/endpoint.h"
#include "server/realtime/socket_app.h"

namespace holdem::server {

class EchoApp final : public SocketApp {
public:
    void attach(RealtimeEndpoint& endpoint) { m_endpoint = &endpoint; }

    bool accepts_namespace(std::string_view nsp) const override { return nsp == "/" || nsp == "/custom"; }
    void on_connect(ConnectionId id, const std::string& nsp, const nlohmann::ordered_json& auth) override;
    void on_event(ConnectionId id, const std::string& nsp, const std::string& name,
                  nlohmann::ordered_json args, std::optional<std::uint64_t> ack_id) override;
    void on_disconnect(ConnectionId, const std::string&) override {}

private:
    RealtimeEndpoint* m_endpoint = nullptr;
};

} // namespace holdem::server
