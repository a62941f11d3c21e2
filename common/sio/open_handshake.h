#pragma once

#include "common/sio/codec_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::sio {

// The data of the Engine.IO open packet the server sends first.
struct OpenHandshake {
    std::string sid;
    std::vector<std::string> upgrades;
    std::int64_t ping_interval_ms = 25000;
    std::int64_t ping_timeout_ms = 20000;
    std::int64_t max_payload = 1000000;

    bool operator==(const OpenHandshake&) const = default;
};

// {"sid":..,"upgrades":[..],"pingInterval":..,"pingTimeout":..,"maxPayload":..} in that order.
std::string encode_open_handshake(const OpenHandshake& handshake);
// "sid", "pingInterval" and "pingTimeout" are required; "upgrades" and "maxPayload" are optional.
Result<OpenHandshake> decode_open_handshake(std::string_view json_text);

} // namespace holdem::sio
