#pragma once

// The realtime wire contract: every event both ways with its members in order. The client's packet
// builder, the server's dispatch and checks, the test players and the protocol docs all answer to
// these two tables (client_packets.cpp, server_events.cpp).

#include <optional>
#include <span>
#include <string_view>

namespace holdem::protocol {

enum class JsonType { String, Number, Boolean, Object, Array, Any };

enum class Presence { Required, Optional };

// Ours: added to the wire by this project (the docs mark it "(ours)").
enum class Origin { Original, Ours };

struct Member {
    std::string_view name;
    JsonType type = JsonType::String;
    Presence presence = Presence::Required;
    Origin origin = Origin::Original;
};

// Who on the server reads a client packet.
enum class Reader {
    Unbound, // the session, also from a socket not yet bound to an account
    Session, // the session, once the socket is bound
    Table,   // the table of the sender's seat, once bound
    Nobody,  // no server answers it yet
};

// Which seat a client packet acts for.
enum class SeatRule {
    None, // no seat
    Room, // the sender must be seated; "RoomID", when sent, is the seat's room
    Seat, // as Room, and "Index" is the sender's seat
};

// Client to server. Every member is a JSON string (numbers and flags as text).
struct ClientPacket {
    std::string_view name;
    std::span<const Member> members = {};
    Reader reader = Reader::Session;
    SeatRule seat = SeatRule::None;
};

// One shape of a server event's payload.
struct Shape {
    std::span<const Member> members = {};
    // Further members named at run time (a room id each), all of this type.
    std::optional<JsonType> keyed_members = std::nullopt;
};

enum class Sender { Server, Nobody /* no server sends it yet */ };

// Server to client; a payload has the first shape or, where there is one, the second.
struct ServerEvent {
    std::string_view name;
    Shape shape;
    std::optional<Shape> or_shape = std::nullopt;
    Sender sender = Sender::Server;
    Origin origin = Origin::Original;
};

std::span<const ClientPacket> client_packets();
std::span<const ServerEvent> server_events();

// Null when the contract does not declare the name in that direction.
const ClientPacket* find_client_packet(std::string_view name);
const ServerEvent* find_server_event(std::string_view name);

std::string_view json_type_name(JsonType type);

} // namespace holdem::protocol
