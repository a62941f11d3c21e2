/*
 * Compares JSON payloads with declared member lists and words each mismatch as a readable fault.
 * Client packets get a lenient check that stops at the first fault; server events get a strict one
 * that gathers faults and may try a second shape. Both rely on has_type for the JSON types, and
 * client_payload works the other way, building a packet from named text values. Faults are
 * returned, so an empty result means the payload fits.
 */
#include "common/protocol/payload_check.h"

#include <algorithm>

namespace holdem::protocol {
namespace {

std::string in_quotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The pointer leads into `members` itself; shape_faults subtracts the span's start from it to get
// the member's position.
const Member* declared(std::span<const Member> members, std::string_view name) {
    const auto it =
        std::find_if(members.begin(), members.end(), [name](const Member& m) { return m.name == name; });
    return it == members.end() ? nullptr : &*it;
}

std::vector<std::string> shape_faults(const Shape& shape, const Json& payload) {
    std::vector<std::string> faults;
    // The first pass walks the declaration and finds what is missing or mistyped; the second walks
    // the payload and finds what is extra or misplaced.
    for (const Member& member : shape.members) {
        const auto it = payload.find(member.name);
        if (it == payload.end()) {
            if (member.presence == Presence::Required)
                faults.push_back("missing " + in_quotes(member.name));
            continue;
        }
        if (!has_type(*it, member.type))
            faults.push_back(in_quotes(member.name) + " is not a " +
                             std::string(json_type_name(member.type)));
    }
    // One past the furthest declared position seen so far. With A, B, C declared and A, C, B sent,
    // A sets it to 1, C to 3, and B at position 1 is then out of order. This needs a Json that
    // keeps insertion order, as ordered_json does.
    std::size_t next_declared = 0;
    for (const auto& [key, value] : payload.items()) {
        const Member* member = declared(shape.members, key);
        if (!member) {
            if (!shape.keyed_members)
                faults.push_back(in_quotes(key) + " is not declared");
            else if (!has_type(value, *shape.keyed_members))
                faults.push_back(in_quotes(key) + " is not a " +
                                 std::string(json_type_name(*shape.keyed_members)));
            continue;
        }
        const auto position = static_cast<std::size_t>(member - shape.members.data());
        if (position < next_declared)
            faults.push_back(in_quotes(key) + " is out of the declared order");
        next_declared = std::max(next_declared, position + 1);
    }
    return faults;
}

} // namespace

bool has_type(const Json& value, JsonType type) {
    switch (type) {
    case JsonType::String:
        return value.is_string();
    case JsonType::Number:
        return value.is_number();
    case JsonType::Boolean:
        return value.is_boolean();
    case JsonType::Object:
        return value.is_object();
    case JsonType::Array:
        return value.is_array();
    case JsonType::Any:
        // The only type that accepts a JSON null.
        return true;
    }
    return false;
}

std::string_view json_type_name(JsonType type) {
    switch (type) {
    case JsonType::String:
        return "string";
    case JsonType::Number:
        return "number";
    case JsonType::Boolean:
        return "boolean";
    case JsonType::Object:
        return "object";
    case JsonType::Array:
        return "array";
    case JsonType::Any:
        return "value";
    }
    return "value";
}

std::optional<std::string> client_packet_fault(const ClientPacket& packet, const Json& payload) {
    if (!payload.is_object())
        return "not a JSON object";
    for (const Member& member : packet.members) {
        const auto it = payload.find(member.name);
        if (it == payload.end()) {
            if (member.presence == Presence::Required)
                return "missing " + in_quotes(member.name);
            continue;
        }
        if (!has_type(*it, member.type))
            return in_quotes(member.name) + " is not a " + std::string(json_type_name(member.type));
    }
    return std::nullopt;
}

std::vector<std::string> server_event_faults(const ServerEvent& event, const Json& payload) {
    if (!payload.is_object())
        return {"not a JSON object"};
    auto faults = shape_faults(event.shape, payload);
    if (faults.empty() || !event.or_shape)
        return faults;
    auto other = shape_faults(*event.or_shape, payload);
    // A tie keeps the main shape's faults. A refusal {"Room_ID": "Fail"} to "Join OR Creat" scores
    // four missing members against the seat shape and none against the other, so the result is
    // empty and the event passes.
    return other.size() < faults.size() ? other : faults;
}

BuiltPayload client_payload(const ClientPacket& packet,
                            const std::vector<std::pair<std::string, std::string>>& values) {
    BuiltPayload built;
    // With a name given twice, the first value wins.
    auto value_of = [&values](std::string_view member) -> const std::string* {
        const auto it = std::find_if(values.begin(), values.end(),
                                     [member](const auto& value) { return value.first == member; });
        return it == values.end() ? nullptr : &it->second;
    };
    // Walking the declaration, not `values`, gives the payload the declared order. An optional
    // member without a value is left out silently.
    for (const Member& member : packet.members) {
        if (const std::string* value = value_of(member.name))
            built.payload[std::string(member.name)] = *value;
        else if (member.presence == Presence::Required)
            built.faults.push_back(in_quotes(packet.name) + " without " + in_quotes(member.name));
    }
    for (const auto& [member, value] : values)
        if (!declared(packet.members, member))
            built.faults.push_back(in_quotes(packet.name) + " does not declare " + in_quotes(member));
    return built;
}

} // namespace holdem::protocol
