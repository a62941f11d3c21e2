/*
 * Converts the handshake between its struct and JSON text. Encoding fills an order-keeping object
 * and dumps it; decoding goes through the bounded parse_json, checks the type of each field before
 * reading it and reports any failure as InvalidOpenPacket. Keys it does not look for are ignored.
 */
#include "common/sio/open_handshake.h"

#include "common/sio/json_guard.h"

namespace holdem::sio {
namespace {

bool read_non_negative(const nlohmann::ordered_json& object, const char* key, std::int64_t& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return false;
    // An unsigned value above the int64 range turns negative in this conversion, so the sign check
    // rejects it too. On false, out may already hold the negative number; the callers then drop
    // the whole handshake.
    out = it->get<std::int64_t>();
    return out >= 0;
}

} // namespace

std::string encode_open_handshake(const OpenHandshake& handshake) {
    nlohmann::ordered_json object;
    object["sid"] = handshake.sid;
    object["upgrades"] = handshake.upgrades;
    object["pingInterval"] = handshake.ping_interval_ms;
    object["pingTimeout"] = handshake.ping_timeout_ms;
    object["maxPayload"] = handshake.max_payload;
    return dump_json(object);
}

Result<OpenHandshake> decode_open_handshake(std::string_view json_text) {
    const auto parsed = parse_json(json_text);
    if (!parsed || !parsed->is_object())
        return CodecError::InvalidOpenPacket;
    const auto& object = *parsed;

    OpenHandshake handshake;
    const auto sid = object.find("sid");
    if (sid == object.end() || !sid->is_string())
        return CodecError::InvalidOpenPacket;
    handshake.sid = sid->get<std::string>();
    if (!read_non_negative(object, "pingInterval", handshake.ping_interval_ms) ||
        !read_non_negative(object, "pingTimeout", handshake.ping_timeout_ms))
        return CodecError::InvalidOpenPacket;

    if (const auto upgrades = object.find("upgrades"); upgrades != object.end()) {
        if (!upgrades->is_array())
            return CodecError::InvalidOpenPacket;
        for (const auto& upgrade : *upgrades) {
            if (!upgrade.is_string())
                return CodecError::InvalidOpenPacket;
            handshake.upgrades.push_back(upgrade.get<std::string>());
        }
    }
    // An absent maxPayload keeps the struct's default, while one that is present but not a
    // non-negative integer fails the packet.
    if (object.contains("maxPayload") && !read_non_negative(object, "maxPayload", handshake.max_payload))
        return CodecError::InvalidOpenPacket;
    return handshake;
}

} // namespace holdem::sio
