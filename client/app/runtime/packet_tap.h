#pragma once

// A realtime transport that shows a listener every event going either way, on the frame thread,
// before the client's own handlers see it: the autoplay's view of the conversation.

#include "client/core/websocket.h"
#include "common/json_text.h"

#include <functional>
#include <memory>
#include <string>

namespace holdem::app {

enum class PacketSide { Client, Server };

using PacketListener = std::function<void(PacketSide, const std::string& name, const Json& payload)>;

class PacketTap final : public core::WebSocketConnector {
public:
    PacketTap(core::WebSocketConnector& inner, PacketListener listener);

    std::unique_ptr<core::WebSocketConnection> connect(std::string url,
                                                       core::WebSocketHandlers handlers) override;

private:
    class Connection;

    core::WebSocketConnector& m_inner;
    std::shared_ptr<PacketListener> m_listener;
};

} // namespace holdem::app
