#pragma once

#include "common/sio/codec_error.h"
#include "common/sio/frame.h"

#include <string>
#include <string_view>

namespace holdem::sio {

// Engine.IO protocol 4 over WebSocket: a text frame is the packet type digit followed by its data;
// a binary frame is a message whose data is the raw bytes.
enum class EnginePacketType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

struct EnginePacket {
    EnginePacketType type = EnginePacketType::Noop;
    std::string data;
    FrameKind kind = FrameKind::Text; // Binary only for messages

    bool operator==(const EnginePacket&) const = default;
};

Frame encode_engine_packet(const EnginePacket& packet);
Result<EnginePacket> decode_engine_frame(FrameKind kind, std::string_view bytes);

// Shorthands for the packets both roles build.
inline EnginePacket engine_message(std::string text) {
    return {EnginePacketType::Message, std::move(text)};
}
inline EnginePacket engine_binary_message(std::string bytes) {
    return {EnginePacketType::Message, std::move(bytes), FrameKind::Binary};
}

} // namespace holdem::sio
