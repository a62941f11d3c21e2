/*
 * Adapts the core's realtime interface to the "/" socket of its own manager, translating between a
 * single payload and Socket.IO's argument array.
 */
#include "client/net/socketio/socketio_realtime.h"

namespace holdem::net {

SocketIoRealtime::SocketIoRealtime(core::WebSocketConnector& connector, const core::Time& time,
                                   ManagerSettings settings, std::function<double()> random01)
    : m_manager(connector, time, settings, std::move(random01)), m_socket(m_manager.socket("/")) {}

void SocketIoRealtime::connect(std::string url) {
    // Manager::open() replaces a connection without telling the sockets, so the old session must
    // end here first; otherwise the socket would still count as connected. A socket that was not
    // open keeps its buffered emits.
    m_socket.close();
    m_manager.open(std::move(url));
    m_socket.open();
}

void SocketIoRealtime::close() {
    m_socket.close();
    m_manager.close();
}

bool SocketIoRealtime::connected() const {
    return m_socket.connected();
}

void SocketIoRealtime::emit(std::string_view event, nlohmann::ordered_json payload) {
    auto args = sio::Json::array();
    args.push_back(std::move(payload));
    m_socket.emit(event, std::move(args));
}

void SocketIoRealtime::on(std::string event, core::RealtimeHandler handler) {
    m_socket.on(std::move(event), [handler = std::move(handler)](const sio::Json& args, const AckReply&) {
        // An event without arguments reaches the handler as JSON null; arguments after the first
        // are not passed on.
        static const sio::Json none;
        handler(args.empty() ? none : args.front());
    });
}

void SocketIoRealtime::off(std::string_view event) {
    m_socket.off(event);
}

} // namespace holdem::net
