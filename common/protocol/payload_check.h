#pragma once

// Payloads held against the contract: the server's check of what a client sent, and the test
// players' check of what the server sent.

#include "common/protocol/contract.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace holdem::protocol {

using Json = nlohmann::ordered_json;

bool has_type(const Json& value, JsonType type);
std::string_view json_type_name(JsonType type);

// The first way `payload` breaks the packet's declaration: not an object, a required member
// missing, or a declared member of another JSON type. Members the contract does not declare pass.
std::optional<std::string> client_packet_fault(const ClientPacket& packet, const Json& payload);

// Every way `payload` breaks the event's declaration (measured against the closer of its shapes):
// a required member missing, a member of another type, one the contract does not declare, or
// declared members out of their order.
std::vector<std::string> server_event_faults(const ServerEvent& event, const Json& payload);

// A client packet's payload from values named by member, in the declared order. A required member
// without a value, or a value for a member the packet does not declare, is a fault.
struct BuiltPayload {
    Json payload = Json::object();
    std::vector<std::string> faults;
};
BuiltPayload client_payload(const ClientPacket& packet,
                            const std::vector<std::pair<std::string, std::string>>& values);

} // namespace holdem::protocol
