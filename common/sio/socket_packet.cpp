/*
 * Translates Socket.IO packets to and from their text form and raw attachments. Encoding swaps
 * each binary value for a numbered placeholder and collects its bytes; decoding parses the text,
 * holds a binary packet until its announced attachments have arrived, then puts the bytes back.
 * SocketDecoder keeps that pending packet between calls, so messages must be added in the order
 * they were received. Payload shapes are checked on decoding only. The remaining functions build
 * packets and read event names and arguments.
 */
#include "common/sio/socket_packet.h"

#include "common/sio/json_guard.h"

#include <algorithm>
#include <array>

namespace holdem::sio {
namespace {

// Names the official implementation keeps for itself; a peer may not emit them.
constexpr std::array<std::string_view, 6> reserved_events = {
    "connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener",
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool has_binary(const Json& value) {
    if (value.is_binary())
        return true;
    if (value.is_structured())
        return std::any_of(value.begin(), value.end(), [](const Json& child) { return has_binary(child); });
    return false;
}

// Copies the tree and moves no bytes into the text. Buffers are numbered in the order the walk
// meets them, so ["a", b0, {"x": b1}] gets placeholders 0 and 1, and the attachments must be sent
// in that same order.
Json deconstruct(const Json& value, std::vector<std::string>& buffers) {
    if (value.is_binary()) {
        const auto& bytes = value.get_binary();
        buffers.emplace_back(bytes.begin(), bytes.end());
        Json placeholder;
        placeholder["_placeholder"] = true;
        placeholder["num"] = buffers.size() - 1;
        return placeholder;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& child : value)
            out.push_back(deconstruct(child, buffers));
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, child] : value.items())
            out[key] = deconstruct(child, buffers);
        return out;
    }
    return value;
}

bool is_placeholder(const Json& value) {
    if (!value.is_object())
        return false;
    const auto it = value.find("_placeholder");
    // The flag must be the boolean true; an object with "_placeholder": false or 1 stays ordinary
    // data.
    return it != value.end() && it->is_boolean() && it->get<bool>();
}

// Replaces placeholders in place, testing for one before descending into the value's children. On
// false the tree may be partly replaced, so the caller must discard it.
bool reconstruct(Json& value, const std::vector<std::string>& buffers) {
    if (is_placeholder(value)) {
        const auto num = value.find("num");
        // The parser stores non-negative integers as unsigned, so -1 and 1.0 are both refused
        // here. The range test has to come before the indexing below: with two buffers only 0 and
        // 1 pass.
        if (num == value.end() || !num->is_number_unsigned() || num->get<std::uint64_t>() >= buffers.size())
            return false;
        const auto& bytes = buffers[num->get<std::size_t>()];
        value = Json::binary(Json::binary_t::container_type(bytes.begin(), bytes.end()));
        return true;
    }
    if (value.is_structured()) {
        for (auto& child : value)
            if (!reconstruct(child, buffers))
                return false;
    }
    return true;
}

bool is_payload_valid(SocketPacketType type, const std::optional<Json>& data) {
    switch (type) {
    case SocketPacketType::Connect:
        return !data || data->is_object();
    case SocketPacketType::Disconnect:
        return !data;
    case SocketPacketType::ConnectError:
        return !data || data->is_string() || data->is_object();
    case SocketPacketType::Event:
    case SocketPacketType::BinaryEvent: {
        if (!data || !data->is_array() || data->empty())
            return false;
        const auto& name = data->front();
        // A numeric name is accepted and cannot clash with the reserved ones, which are all
        // strings.
        if (name.is_number())
            return true;
        if (!name.is_string())
            return false;
        const auto& text = name.get_ref<const std::string&>();
        return std::find(reserved_events.begin(), reserved_events.end(), text) == reserved_events.end();
    }
    case SocketPacketType::Ack:
    case SocketPacketType::BinaryAck:
        return data && data->is_array();
    }
    return false;
}

bool is_binary_type(SocketPacketType type) {
    return type == SocketPacketType::BinaryEvent || type == SocketPacketType::BinaryAck;
}

struct Header {
    SocketPacket packet;
    std::size_t attachments = 0;
};

// Reads the fields in their fixed wire order: type, attachment count, namespace, id, JSON. For
// example, 51-/admin,12["e",{"_placeholder":true,"num":0}] gives a BinaryEvent with one
// attachment, namespace /admin, id 12 and the array as data.
Result<Header> decode_text(std::string_view text, std::size_t max_attachments) {
    if (text.empty())
        return CodecError::EmptyFrame;
    if (text[0] < '0' || text[0] > '6')
        return CodecError::UnknownPacketType;

    Header header;
    auto& packet = header.packet;
    packet.type = static_cast<SocketPacketType>(text[0] - '0');
    std::size_t pos = 1;

    if (is_binary_type(packet.type)) {
        const auto dash = text.find('-', pos);
        // The count needs one to six digits before the dash, which keeps the sum below at 999999
        // or less, so it cannot overflow. A dash found further on, inside the payload, is refused
        // here or by the digit check.
        if (dash == std::string_view::npos || dash == pos || dash - pos > 6)
            return CodecError::IllegalAttachments;
        for (std::size_t i = pos; i < dash; ++i) {
            if (!is_digit(text[i]))
                return CodecError::IllegalAttachments;
            header.attachments = header.attachments * 10 + static_cast<std::size_t>(text[i] - '0');
        }
        if (header.attachments > max_attachments)
            return CodecError::TooManyAttachments;
        pos = dash + 1;
    }

    if (pos < text.size() && text[pos] == '/') {
        const auto comma = text.find(',', pos);
        // Without a comma the namespace takes the rest of the text, as in 0/admin. Text with no
        // leading slash keeps the default namespace "/".
        const auto end = comma == std::string_view::npos ? text.size() : comma;
        packet.nsp = std::string(text.substr(pos, end - pos));
        pos = comma == std::string_view::npos ? text.size() : comma + 1;
    }

    // Digits here can only be an id, since every payload accepted below is an array, an object or
    // a string.
    if (pos < text.size() && is_digit(text[pos])) {
        std::uint64_t id = 0;
        for (; pos < text.size() && is_digit(text[pos]); ++pos) {
            id = id * 10 + static_cast<std::uint64_t>(text[pos] - '0');
            // Checked after each digit, so id is below 2^53 before each multiplication by ten and
            // the 64-bit value cannot wrap, however many digits follow.
            if (id > max_packet_id)
                return CodecError::InvalidId;
        }
        packet.id = id;
    }

    if (pos < text.size()) {
        auto data = parse_json(text.substr(pos));
        if (!data)
            return CodecError::InvalidPayload;
        packet.data = std::move(*data);
    }
    // Runs even when no data was present, because an event or ack without a payload is invalid.
    if (!is_payload_valid(packet.type, packet.data))
        return CodecError::InvalidPayload;
    return header;
}

} // namespace

EncodedSocketPacket encode_socket_packet(const SocketPacket& packet) {
    EncodedSocketPacket encoded;
    auto type = packet.type;
    std::optional<Json> data = packet.data;
    if (data && has_binary(*data)) {
        if (type == SocketPacketType::Event)
            type = SocketPacketType::BinaryEvent;
        else if (type == SocketPacketType::Ack)
            type = SocketPacketType::BinaryAck;
    }
    // Must run before the text is built, as the attachment count is written ahead of the payload.
    // An Event with id 7 and data ["a", bytes] becomes 51-7["a",{"_placeholder":true,"num":0}]
    // plus one attachment.
    if (is_binary_type(type) && data)
        data = deconstruct(*data, encoded.attachments);

    auto& text = encoded.text;
    text.push_back(static_cast<char>('0' + static_cast<int>(type)));
    if (is_binary_type(type)) {
        text += std::to_string(encoded.attachments.size());
        text.push_back('-');
    }
    // The default namespace is left out; the decoder fills it in again.
    if (!packet.nsp.empty() && packet.nsp != "/") {
        text += packet.nsp;
        text.push_back(',');
    }
    if (packet.id)
        text += std::to_string(*packet.id);
    if (data)
        text += dump_json(*data);
    return encoded;
}

SocketPacket socket_connect(std::string nsp, std::optional<Json> auth) {
    return {SocketPacketType::Connect, std::move(nsp), std::nullopt, std::move(auth)};
}

SocketPacket socket_connect_error(std::string nsp, std::string message) {
    Json data;
    data["message"] = std::move(message);
    return {SocketPacketType::ConnectError, std::move(nsp), std::nullopt, std::move(data)};
}

SocketPacket socket_disconnect(std::string nsp) {
    return {SocketPacketType::Disconnect, std::move(nsp), std::nullopt, std::nullopt};
}

SocketPacket socket_event(std::string nsp, std::string_view name, Json args,
                          std::optional<std::uint64_t> id) {
    Json data = Json::array();
    data.push_back(std::string(name));
    // An array is spread into separate arguments, so to pass one argument that is itself an array,
    // wrap it: [[1,2]] sends a single argument [1,2]. Null adds no argument.
    if (args.is_array()) {
        for (auto& arg : args)
            data.push_back(std::move(arg));
    } else if (!args.is_null()) {
        data.push_back(std::move(args));
    }
    return {SocketPacketType::Event, std::move(nsp), id, std::move(data)};
}

SocketPacket socket_ack(std::string nsp, std::uint64_t id, Json args) {
    if (!args.is_array()) {
        Json wrapped = Json::array();
        if (!args.is_null())
            wrapped.push_back(std::move(args));
        args = std::move(wrapped);
    }
    return {SocketPacketType::Ack, std::move(nsp), id, std::move(args)};
}

std::string event_name(const SocketPacket& packet) {
    if (packet.type != SocketPacketType::Event || !packet.data || !packet.data->is_array() ||
        packet.data->empty())
        return {};
    const auto& name = packet.data->front();
    return name.is_string() ? name.get<std::string>() : std::string{};
}

Json event_args(const SocketPacket& packet) {
    Json args = Json::array();
    if (!packet.data || !packet.data->is_array())
        return args;
    // An ack has no name in front, so its arguments start at index 0.
    const std::size_t first = packet.type == SocketPacketType::Event ? 1 : 0;
    for (std::size_t i = first; i < packet.data->size(); ++i)
        args.push_back((*packet.data)[i]);
    return args;
}

SocketDecoder::SocketDecoder(std::size_t max_attachments) : m_max_attachments(max_attachments) {}

void SocketDecoder::reset() {
    m_pending.reset();
    m_expected = 0;
    m_buffers.clear();
}

Result<std::optional<SocketPacket>> SocketDecoder::add_text(std::string_view text) {
    // A pending packet still lacks attachments, so text now breaks the sequence. Both the pending
    // packet and this text are dropped.
    if (m_pending) {
        reset();
        return CodecError::TextWhileReconstructing;
    }
    auto header = decode_text(text, m_max_attachments);
    if (!header)
        return header.error();
    auto& packet = header->packet;
    if (!is_binary_type(packet.type))
        return std::optional<SocketPacket>(std::move(packet));

    // From here on callers see the plain type; the attachment count is kept apart in m_expected.
    packet.type =
        packet.type == SocketPacketType::BinaryEvent ? SocketPacketType::Event : SocketPacketType::Ack;
    m_pending = std::move(packet);
    m_expected = header->attachments;
    // With a count of 0 no binary message would come to complete the packet. Going through finish
    // still rejects a placeholder that has no buffer.
    if (m_expected == 0)
        return finish();
    return std::optional<SocketPacket>{};
}

Result<std::optional<SocketPacket>> SocketDecoder::add_binary(std::string_view bytes) {
    if (!m_pending)
        return CodecError::BinaryWithoutPacket;
    m_buffers.emplace_back(bytes);
    if (m_buffers.size() < m_expected)
        return std::optional<SocketPacket>{};
    return finish();
}

Result<std::optional<SocketPacket>> SocketDecoder::finish() {
    SocketPacket packet = std::move(*m_pending);
    const auto buffers = std::move(m_buffers);
    // Moving from m_pending leaves the optional engaged, so without this reset the next text would
    // be refused. Resetting before reconstruct leaves the decoder ready even when that fails.
    reset();
    if (packet.data && !reconstruct(*packet.data, buffers))
        return CodecError::IllegalAttachments;
    return std::optional<SocketPacket>(std::move(packet));
}

} // namespace holdem::sio
