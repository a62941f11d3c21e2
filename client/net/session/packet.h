#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace holdem::net {

// One positional parameter of a queued packet.
using PacketParam = std::variant<std::string, std::int32_t, std::int64_t, bool>;
using PacketParams = std::vector<PacketParam>;

// A queued outgoing packet: its name is also the realtime event emitted.
struct Packet {
    std::string m_Sender;
    PacketParams m_Params;
};

// A parameter's text form: a string unchanged, an integer in decimal, a boolean as True/False.
std::string param_text(const PacketParam& param);

} // namespace holdem::net
