#pragma once

#include "client/core/frame/time.h"
#include "client/core/realtime.h"
#include "client/core/websocket.h"
#include "client/net/socketio/manager.h"

#include <functional>
#include <optional>

namespace holdem::net {

// The core's realtime connection: the main namespace of one Socket.IO manager.
// update() must run every frame (FrameLoop::add_update) to drive heartbeats, reconnection
// and acknowledgement time-outs.
class SocketIoRealtime final : public core::Realtime {
public:
    SocketIoRealtime(core::WebSocketConnector& connector, const core::Time& time,
                     ManagerSettings settings = {}, std::function<double()> random01 = {});

    void connect(std::string url) override;
    void close() override;
    bool connected() const override;
    void emit(std::string_view event, nlohmann::ordered_json payload) override;
    void on(std::string event, core::RealtimeHandler handler) override;
    void off(std::string_view event) override;

    void update() { m_manager.update(); }
    // Sent with each Socket.IO CONNECT.
    void set_auth(std::optional<sio::Json> auth) { m_socket.set_auth(std::move(auth)); }
    void set_listener(SocketListener listener) { m_socket.set_listener(std::move(listener)); }

    Manager& manager() { return m_manager; }
    Socket& socket() { return m_socket; }

private:
    Manager m_manager;
    Socket& m_socket;
};

} // namespace holdem::net
