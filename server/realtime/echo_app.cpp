/*
 * Sends back what a client sends, for checking the realtime layer from outside. It stays silent
 * until attach() has given it an endpoint, and it drops events with other names, as well as a
 * "message-with-ack" that carries no ack id.
 */
#include "server/realtime/echo_app.h"

namespace holdem::server {

void EchoApp::on_connect(ConnectionId id, const std::string& nsp, const nlohmann::ordered_json& auth) {
    if (m_endpoint)
        m_endpoint->emit(id, nsp, "auth", nlohmann::ordered_json::array({auth}));
}

void EchoApp::on_event(ConnectionId id, const std::string& nsp, const std::string& name,
                       nlohmann::ordered_json args, std::optional<std::uint64_t> ack_id) {
    if (!m_endpoint)
        return;
    if (name == "message") {
        m_endpoint->emit(id, nsp, "message-back", std::move(args));
        return;
    }
    if (name == "message-with-ack" && ack_id)
        m_endpoint->ack(id, nsp, *ack_id, std::move(args));
}

} // namespace holdem::server
