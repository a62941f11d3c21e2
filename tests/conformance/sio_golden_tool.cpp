// Re-encodes WebSocket frames through our codec so a peer script can compare the result with
// the official encoders. Each standard-input line is {"frames":[{"text":".."} | {"hex":".."}]};
// each output line is {"frames":[...]} with the re-encoded frames, or {"error":".."}.
#include "common/sio/engine_packet.h"
#include "common/sio/open_handshake.h"
#include "common/sio/socket_packet.h"

#include <iostream>
#include <string>

namespace {

using namespace holdem::sio;

// The bytes are read as unsigned char because a negative char would shift to a negative index. For
// example, 0xab gives digits[10] and digits[11], "ab".
std::string to_hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

std::string from_hex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Binary frames go out as hex, since a JSON string can't hold arbitrary bytes.
Json frame_json(const Frame& frame) {
    return frame.kind == FrameKind::Text ? Json{{"text", frame.bytes}} : Json{{"hex", to_hex(frame.bytes)}};
}

Json reencode(const Json& request) {
    // One decoder serves the whole request, because a packet with attachments spans several
    // frames; a new one for each request keeps leftovers out of the next.
    SocketDecoder decoder;
    Json out = Json::array();
    for (const auto& item : request.at("frames")) {
        const bool text = item.contains("text");
        const auto bytes =
            text ? item.at("text").get<std::string>() : from_hex(item.at("hex").get<std::string>());
        const auto engine = decode_engine_frame(text ? FrameKind::Text : FrameKind::Binary, bytes);
        if (!engine)
            return Json{{"error", to_string(engine.error())}};
        // The handshake is decoded and encoded again too, so its fields pass through the codec and
        // not just the packet around them.
        if (engine->type == EnginePacketType::Open) {
            const auto handshake = decode_open_handshake(engine->data);
            if (!handshake)
                return Json{{"error", to_string(handshake.error())}};
            out.push_back(frame_json(
                encode_engine_packet({EnginePacketType::Open, encode_open_handshake(*handshake)})));
            continue;
        }
        // Other engine packets carry no Socket.IO packet, so they skip the socket decoder.
        if (engine->type != EnginePacketType::Message) {
            out.push_back(frame_json(encode_engine_packet(*engine)));
            continue;
        }
        const auto packet = engine->kind == FrameKind::Binary ? decoder.add_binary(engine->data)
                                                              : decoder.add_text(engine->data);
        if (!packet)
            return Json{{"error", to_string(packet.error())}};
        // Success without a packet means that attachments are still to come. With two attachments,
        // the first two frames produce nothing and the third produces all three.
        if (!packet->has_value())
            continue;
        const auto encoded = encode_socket_packet(**packet);
        out.push_back(frame_json(encode_engine_packet(engine_message(encoded.text))));
        // Attachments follow their text frame in order, as the receiver matches them by position.
        for (const auto& attachment : encoded.attachments)
            out.push_back(frame_json(encode_engine_packet(engine_binary_message(attachment))));
    }
    // The frames ran out while a packet still waited for attachments.
    if (decoder.reconstructing())
        return Json{{"error", "attachments missing"}};
    return Json{{"frames", out}};
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        // With false as the last argument a syntax error gives a discarded value instead of an
        // exception, so one bad line doesn't end the program.
        const auto request = Json::parse(line, nullptr, false);
        if (request.is_discarded() || !request.contains("frames")) {
            std::cout << Json{{"error", "bad request"}}.dump() << std::endl;
            continue;
        }
        // Each input line gets one output line, and std::endl flushes it so that a peer waiting
        // for the reply before it sends more isn't left hanging.
        std::cout << reencode(request).dump() << std::endl;
    }
}
