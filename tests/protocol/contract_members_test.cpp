// Both programs held against the wire contract, packet by packet: what the client's catalogue sends
// and what the server's check requires.

#include "client/core/session/game_data.h"
#include "client/net/session/packet_catalogue.h"
#include "common/protocol/contract.h"
#include "server/session/dispatcher.h"
#include "server/session/payload.h"
#include "server/table/table_play.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace holdem {
namespace {

using Json = nlohmann::ordered_json;
using protocol::ClientPacket;
using protocol::Presence;

// Every session string set, a room joined and a PIN typed: every optional member is sent.
core::GameData everything_set() {
    core::GameData data;
    // The list holds addresses so the assignment reaches the members of `data`; a list of the
    // strings themselves would hold copies and leave `data` empty.
    for (auto* text : {&data.User_Account_ID, &data.User_Name, &data.Token, &data.Room_ID, &data.Room_Rank,
                       &data.Room_Type, &data.Room_Action, &data.Room_Speeching, &data.Room_Emoticon,
                       &data.Tournament_RoomKey})
        *text = "text";
    data.Room_Password = "1234";
    return data;
}

// Signed in, in the lobby, no PIN typed: only the required members are sent.
core::GameData in_the_lobby() {
    core::GameData data = everything_set();
    // Only the room and the PIN are cleared, so the account and token strings stay set and a
    // required member still has something to carry.
    data.Room_ID = "";
    data.Room_Password = "";
    return data;
}

// Every packet gets the same ten parameters however few it uses. The test below expects
// `missing_params` to stay false, so a packet that needs more than ten calls for a larger count
// here.
const net::PacketParams enough_params(10, net::PacketParam{std::string("parameter")});
// As many parameters, all empty: a PIN given as a parameter is then not in play.
const net::PacketParams empty_params(10, net::PacketParam{std::string()});

// Keeps the contract's order, because the result is compared element by element with what `sent`
// returns.
std::vector<std::string> declared(const ClientPacket& packet, bool with_optional) {
    std::vector<std::string> names;
    for (const auto& member : packet.members)
        if (with_optional || member.presence == Presence::Required)
            names.emplace_back(member.name);
    return names;
}

// Lists a member even when it has no value, so this shows which names go out and not what they
// hold.
std::vector<std::string> sent(const net::PacketBuild& build) {
    std::vector<std::string> names;
    for (const auto& [member, value] : build.members)
        names.push_back(member);
    return names;
}

std::string faults_of(const net::PacketBuild& build) {
    std::string text;
    for (const auto& fault : build.faults)
        text += "\n  " + fault;
    return text;
}

// A member without a value becomes an empty string instead of being dropped, so the key is still
// there for the server's check.
Json payload_of(const net::PacketBuild& build) {
    Json payload = Json::object();
    for (const auto& [member, value] : build.members)
        payload[member] = value.value_or("");
    return payload;
}

// The check takes the event's argument list, hence the one-element array around the payload; a
// null payload in its result means refusal.
bool server_accepts(const ClientPacket& packet, const Json& payload) {
    return server::checked_payload(Json::array({payload}), packet).payload != nullptr;
}

TEST(ContractMembers, TheClientSendsTheDeclaredMembersInTheDeclaredOrder) {
    for (const ClientPacket& packet : protocol::client_packets()) {
        SCOPED_TRACE(std::string(packet.name));
        const auto full = net::build_packet(packet.name, enough_params, everything_set());
        EXPECT_TRUE(full.faults.empty()) << faults_of(full);
        EXPECT_FALSE(full.missing_params);
        // Comparing whole vectors catches a missing, an extra and a swapped member alike.
        EXPECT_EQ(sent(full), declared(packet, true)) << "with every optional member in play";

        // Still ten parameters, so it is their emptiness, with no room or PIN in the data, that
        // leaves the optional members out.
        const auto bare = net::build_packet(packet.name, empty_params, in_the_lobby());
        EXPECT_EQ(sent(bare), declared(packet, false)) << "with no optional member in play";
    }
}

TEST(ContractMembers, TheServerRequiresExactlyTheDeclaredMembersWithTheirTypes) {
    for (const ClientPacket& packet : protocol::client_packets()) {
        SCOPED_TRACE(std::string(packet.name));
        const Json payload = payload_of(net::build_packet(packet.name, enough_params, everything_set()));
        EXPECT_TRUE(server_accepts(packet, payload)) << "the client's own packet";
        for (const auto& member : packet.members) {
            const std::string name(member.name);
            // Each variant starts from a fresh copy of the accepted payload, so a refusal can only
            // come from the one member changed.
            Json without = payload;
            without.erase(name);
            EXPECT_EQ(server_accepts(packet, without), member.presence == Presence::Optional)
                << "without \"" << name << "\"";
            Json other_type = payload;
            // Optional members are included: one may be absent, but when present it must have its
            // declared type. Declaring a numeric member would make 7 acceptable and break this
            // expectation.
            other_type[name] = 7;
            EXPECT_FALSE(server_accepts(packet, other_type)) << "\"" << name << "\" as a number";
        }
    }
}

// Takes its own copy to sort, which makes the comparisons below independent of listing order.
// Duplicates survive, so a packet listed twice on one side still shows up as a difference.
std::vector<std::string_view> sorted(std::vector<std::string_view> names) {
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string_view> read_by(std::initializer_list<protocol::Reader> readers) {
    std::vector<std::string_view> names;
    for (const ClientPacket& packet : protocol::client_packets())
        if (std::find(readers.begin(), readers.end(), packet.reader) != readers.end())
            names.push_back(packet.name);
    return sorted(names);
}

TEST(ContractMembers, TheServerReadsEveryPacketTheContractGivesIt) {
    using protocol::Reader;
    EXPECT_EQ(sorted(server::Dispatcher::packets_read()), read_by({Reader::Unbound, Reader::Session}));
    EXPECT_EQ(sorted(server::table::TablePlay::packets_read()), read_by({Reader::Table}));
}

TEST(ContractMembers, EveryEventNameIsDeclaredOncePerDirection) {
    std::vector<std::string_view> names;
    for (const auto& packet : protocol::client_packets())
        names.push_back(packet.name);
    // `adjacent_find` sees only equal neighbours, so sorting must come first: A, B, A becomes A,
    // A, B and the pair is found.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    // Starting afresh lets one name serve both directions, as a request and its answer may; only a
    // repeat within a direction fails.
    names.clear();
    for (const auto& event : protocol::server_events())
        names.push_back(event.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

} // namespace
} // namespace holdem
