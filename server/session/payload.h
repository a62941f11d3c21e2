#pragma once

// Boundary checks for incoming event payloads: one JSON object whose members are short strings,
// as every client packet is built, carrying the members the wire contract declares.

#include "common/protocol/contract.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::server {

inline constexpr std::size_t max_member_bytes = 256;
inline constexpr std::size_t max_members = 24;

struct CheckedPayload {
    const nlohmann::ordered_json* payload = nullptr; // null: refused, for `fault`
    std::string fault;
};

// The payload object when `args` is exactly [object] with only string members within the limits and with
// every member the packet requires present with its declared type.
CheckedPayload checked_payload(const nlohmann::ordered_json& args, const protocol::ClientPacket& packet);

// A member's string, or nullopt when it is absent.
std::optional<std::string> member(const nlohmann::ordered_json& payload, std::string_view name);

std::optional<std::int64_t> parse_decimal(std::string_view text);
// "True"/"False" and "T"/"F".
std::optional<bool> parse_flag(std::string_view text);

} // namespace holdem::server
