/*
 * Unwraps a text frame layer by layer, engine packet first and socket packet inside it, to reach
 * the event. The decoder carries state from call to call, so the frames of one connection should
 * go through the same decoder in order.
 */
#include "client/app/runtime/socket_event.h"

#include "common/sio/engine_packet.h"
#include "common/sio/socket_packet.h"

namespace holdem::app {

std::optional<std::pair<std::string, Json>> event_of(const sio::Frame& frame, sio::SocketDecoder& decoder) {
    if (frame.kind != sio::FrameKind::Text)
        return std::nullopt;
    const auto engine = sio::decode_engine_frame(frame.kind, frame.bytes);
    if (!engine || engine->type != sio::EnginePacketType::Message)
        return std::nullopt;
    auto packet = decoder.add_text(engine->data);
    if (!packet || !packet->has_value() || (*packet)->type != sio::SocketPacketType::Event) {
        // An empty outer result is a failed decode and clears the decoder for the next frame; an
        // empty inner one is no failure, so its state is kept.
        if (!packet)
            decoder.reset();
        return std::nullopt;
    }
    const std::string name = sio::event_name(**packet);
    if (name.empty())
        return std::nullopt;
    const Json args = sio::event_args(**packet);
    return std::pair{name, args.empty() ? Json() : args.front()};
}

} // namespace holdem::app
