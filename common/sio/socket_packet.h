#pragma once

#include "common/sio/codec_error.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::sio {

using Json = nlohmann::ordered_json;

// Socket.IO protocol 5 packet types, with their wire digits.
enum class SocketPacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

// The official parser accepts at most this many binary attachments in one packet.
inline constexpr std::size_t default_max_attachments = 10;

// Ids travel as JavaScript numbers, so they stay within the exactly representable range.
inline constexpr std::uint64_t max_packet_id = (std::uint64_t{1} << 53) - 1;

// Binary attachments are JSON binary values inside data; the codec turns them into numbered
// placeholders and separate frames. Decoded binary packets come back as Event or Ack.
struct SocketPacket {
    SocketPacketType type = SocketPacketType::Event;
    std::string nsp = "/";
    std::optional<std::uint64_t> id;
    std::optional<Json> data;

    bool operator==(const SocketPacket&) const = default;
};

// The text part and then the raw attachments, each one Engine.IO message.
struct EncodedSocketPacket {
    std::string text;
    std::vector<std::string> attachments;
};

// An Event or Ack whose data holds binary values is sent as BinaryEvent or BinaryAck.
EncodedSocketPacket encode_socket_packet(const SocketPacket& packet);

SocketPacket socket_connect(std::string nsp, std::optional<Json> auth = std::nullopt);
SocketPacket socket_connect_error(std::string nsp, std::string message);
SocketPacket socket_disconnect(std::string nsp);
// args is an array of the event's arguments after its name.
SocketPacket socket_event(std::string nsp, std::string_view name, Json args,
                          std::optional<std::uint64_t> id = std::nullopt);
SocketPacket socket_ack(std::string nsp, std::uint64_t id, Json args);

// The event name of a decoded Event; empty for other packets and numeric names.
std::string event_name(const SocketPacket& packet);
// The arguments after the event name (an array).
Json event_args(const SocketPacket& packet);

// Turns the text and binary messages of one connection back into packets. Not thread-safe;
// after an error the caller is expected to drop the connection (the decoder is reset).
class SocketDecoder {
public:
    explicit SocketDecoder(std::size_t max_attachments = default_max_attachments);

    // A complete packet, nullopt while binary attachments are still expected, or an error.
    Result<std::optional<SocketPacket>> add_text(std::string_view text);
    Result<std::optional<SocketPacket>> add_binary(std::string_view bytes);

    bool reconstructing() const { return m_pending.has_value(); }
    void reset();

private:
    Result<std::optional<SocketPacket>> finish();

    std::size_t m_max_attachments;
    std::optional<SocketPacket> m_pending;
    std::size_t m_expected = 0;
    std::vector<std::string> m_buffers;
};

} // namespace holdem::sio
