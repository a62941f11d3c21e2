#pragma once

#include "client/net/session/packet.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace holdem::core {
struct GameData;
}

namespace holdem::net {

// A packet's members in emission order; an absent value (a session string never set) blocks the
// packet.
using PacketMember = std::pair<std::string, std::optional<std::string>>;

struct PacketBuild {
    std::vector<PacketMember> members;
    // The caller passed fewer parameters than the packet reads: nothing may be sent.
    bool missing_params = false;
    // Where the catalogue and the wire contract disagree (a declared member without a value, a
    // value for a member the contract does not declare): nothing may be sent.
    std::vector<std::string> faults;
};

// Fills the members the wire contract declares for the named packet, in its order, from the
// session state and the parameters. A name the contract does not list gives no members.
PacketBuild build_packet(std::string_view name, std::span<const PacketParam> params,
                         const core::GameData& data);

// The session-state changes a packet makes once its members are filled.
void apply_packet_side_effects(std::string_view name, core::GameData& data);

// Members whose values are secrets and never appear in a log line.
bool is_secret_member(std::string_view member);

} // namespace holdem::net
