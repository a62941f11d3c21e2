// Feeds arbitrary frames to the Engine.IO and Socket.IO decoders. Input layout: a sequence of
// frames, each a kind byte (even: text, odd: binary) and a length byte, then that many bytes.
// Every packet that decodes must come back unchanged through encode and decode.
#include "common/sio/engine_packet.h"
#include "common/sio/open_handshake.h"
#include "common/sio/socket_packet.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace holdem::sio;

void check_round_trip(const SocketPacket& packet) {
    const auto encoded = encode_socket_packet(packet);
    SocketDecoder decoder(encoded.attachments.size());
    auto result = decoder.add_text(encoded.text);
    for (const auto& attachment : encoded.attachments) {
        if (!result || result->has_value())
            std::abort();
        result = decoder.add_binary(attachment);
    }
    if (!result || !result->has_value() || **result != packet)
        std::abort();
}

void feed(SocketDecoder& decoder, FrameKind kind, std::string_view bytes) {
    const auto engine = decode_engine_frame(kind, bytes);
    if (!engine)
        return;
    if (engine->type == EnginePacketType::Open) {
        const auto handshake = decode_open_handshake(engine->data);
        if (handshake && decode_open_handshake(encode_open_handshake(*handshake)).value() != *handshake)
            std::abort();
        return;
    }
    if (engine->type != EnginePacketType::Message)
        return;
    const auto packet =
        engine->kind == FrameKind::Binary ? decoder.add_binary(engine->data) : decoder.add_text(engine->data);
    if (packet && packet->has_value())
        check_round_trip(**packet);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SocketDecoder decoder;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    while (pos + 2 <= input.size()) {
        const auto kind = (static_cast<unsigned char>(input[pos]) & 1) ? FrameKind::Binary : FrameKind::Text;
        const std::size_t length = static_cast<unsigned char>(input[pos + 1]);
        pos += 2;
        const auto bytes = input.substr(pos, length);
        pos += bytes.size();
        feed(decoder, kind, bytes);
    }
    // The whole input as one text frame as well, so long packets are reached.
    SocketDecoder whole;
    feed(whole, FrameKind::Text, input);
    return 0;
}
