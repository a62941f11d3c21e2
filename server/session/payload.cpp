/*
 * Checks an event's arguments before they are used: shape and size first, then the contract's own
 * rules, and the first failure is returned as text. The small parsers turn member strings into
 * typed values and give nullopt for a misfit.
 */
#include "server/session/payload.h"

#include "common/protocol/payload_check.h"

#include <charconv>

namespace holdem::server {

CheckedPayload checked_payload(const nlohmann::ordered_json& args, const protocol::ClientPacket& packet) {
    // Exactly one argument: a packet with more was not built by a client and is not applied.
    if (!args.is_array() || args.size() != 1 || !args[0].is_object())
        return {nullptr, "not one JSON object"};
    const auto& payload = args[0];
    if (payload.size() > max_members)
        return {nullptr, "too many members"};
    for (const auto& [key, value] : payload.items()) {
        if (key.size() > 64 || !value.is_string() ||
            value.get_ref<const std::string&>().size() > max_member_bytes)
            return {nullptr, "a member that is not a short string"};
    }
    if (auto fault = protocol::client_packet_fault(packet, payload))
        return {nullptr, std::move(*fault)};
    // The result points into `args`, so it holds only while the caller keeps `args` alive and
    // unchanged.
    return {&payload, {}};
}

std::optional<std::string> member(const nlohmann::ordered_json& payload, std::string_view name) {
    auto it = payload.find(name);
    if (it == payload.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::optional<std::int64_t> parse_decimal(std::string_view text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a" stops early, "" and values outside 64 bits fail,
    // "-5" passes.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<bool> parse_flag(std::string_view text) {
    if (text == "True" || text == "T" || text == "true")
        return true;
    if (text == "False" || text == "F" || text == "false")
        return false;
    return std::nullopt;
}

} // namespace holdem::server
