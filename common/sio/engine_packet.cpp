/*
 * Converts between engine packets and frames: text frames carry one leading type digit, binary
 * frames carry the bare bytes.
 */
#include "common/sio/engine_packet.h"

namespace holdem::sio {

Frame encode_engine_packet(const EnginePacket& packet) {
    if (packet.kind == FrameKind::Binary)
        return {FrameKind::Binary, packet.data};
    std::string text;
    text.reserve(packet.data.size() + 1);
    text.push_back(static_cast<char>('0' + static_cast<int>(packet.type)));
    text += packet.data;
    return {FrameKind::Text, std::move(text)};
}

Result<EnginePacket> decode_engine_frame(FrameKind kind, std::string_view bytes) {
    // Binary comes first because it has no type digit: an empty binary frame is a valid message,
    // an empty text frame an error.
    if (kind == FrameKind::Binary)
        return EnginePacket{EnginePacketType::Message, std::string(bytes), FrameKind::Binary};
    if (bytes.empty())
        return CodecError::EmptyFrame;
    const char type = bytes.front();
    if (type < '0' || type > '6')
        return CodecError::UnknownPacketType;
    // The digit is stripped: "4ab" gives type 4 and data "ab".
    return EnginePacket{static_cast<EnginePacketType>(type - '0'), std::string(bytes.substr(1)),
                        FrameKind::Text};
}

} // namespace holdem::sio
