/*
 * Builds the members of an outgoing packet by joining two tables: the contract, which declares the
 * members and their order, and a catalogue of fills, which read values from the session data or
 * the packet's queued parameters. build_packet walks the declared members, runs the matching fill
 * and sorts the outcome into a text, an unset member, a missing-parameter flag or a fault. Session
 * values are read at build time, not when the packet was queued. apply_packet_side_effects must
 * run after the build, because it clears fields the fills read.
 */
#include "client/net/session/packet_catalogue.h"

#include "client/core/session/enums.h"
#include "client/core/session/game_data.h"
#include "common/protocol/contract.h"
#include "common/protocol/event_names.h"
#include "common/version.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace holdem::net {
namespace {

using core::GameData;
namespace event = protocol::event;

// Borrows the session data and the parameters for one build_packet call; a fill must not keep
// either beyond it.
struct Context {
    const GameData& data;
    std::span<const PacketParam> params;
};

// One member's value at the moment of sending.
struct Value {
    enum class Kind {
        Text,
        Unset,        // a session string never set: blocks the packet
        Omitted,      // an optional member not sent this time
        MissingParam, // the caller passed fewer parameters than the packet reads
    };
    Kind kind = Kind::Text;
    std::string text;
};

Value text(std::string value) {
    return {Value::Kind::Text, std::move(value)};
}
// Only a string never set counts as Unset; one set to empty is sent as empty text.
Value session_text(const std::optional<std::string>& value) {
    return value ? text(*value) : Value{Value::Kind::Unset, {}};
}
Value decimal(std::int64_t value) {
    return text(std::to_string(value));
}
Value true_false(bool value) {
    return text(value ? "True" : "False");
}
// Pause and Request carry T or F where other flags carry True or False, so the two helpers are not
// interchangeable.
Value t_f(bool value) {
    return text(value ? "T" : "F");
}
// Treats unset and empty alike, for optional members that are left out rather than sent blank.
bool has_text(const std::optional<std::string>& value) {
    return value && !value->empty();
}

// How the client fills one member of a packet. The contract gives the members and their order;
// the fills say where each value comes from.
struct Fill {
    // Must equal the contract's member name exactly, since build_packet pairs the two by this
    // text; a misspelt one gives two faults, a member without a value and a fill without a member.
    std::string_view member;
    std::function<Value(const Context&)> value;
};

// Makes a fill that reads the caller's parameter at `position`, counted from 0. Betting reads
// positions 0 and 1, so a call with one parameter fills BettingType and gives MissingParam for
// BettingMoney.
Fill param(std::string_view member, std::size_t position) {
    return {member, [position](const Context& c) {
                if (position >= c.params.size())
                    return Value{Value::Kind::MissingParam, {}};
                return text(param_text(c.params[position]));
            }};
}

// The members that recur across packets.
const Fill room_id{"RoomID", [](const Context& c) { return session_text(c.data.Room_ID); }};
const Fill account_id{"AccountID", [](const Context& c) { return session_text(c.data.User_Account_ID); }};
const Fill name{"Name", [](const Context& c) { return session_text(c.data.User_Name); }};
// Numeric session fields have no unset state here, so a zero goes out as "0" and does not block
// the packet.
const Fill index{"Index", [](const Context& c) { return decimal(c.data.Room_Index); }};
const Fill character_id{"CharacterID", [](const Context& c) { return decimal(c.data.User_Character); }};
const Fill type{"Type", [](const Context& c) { return session_text(c.data.Room_Type); }};
const Fill max_member{"MaxMember", [](const Context& c) { return decimal(c.data.Room_MaxMember); }};
const Fill room_rank{"RoomRank", [](const Context& c) { return session_text(c.data.Room_Rank); }};
const Fill blind{"Blind", [](const Context& c) { return decimal(c.data.Room_Blind); }};
// Room_BuyIn goes out as BuyIn, while User_BuyInValue goes out separately as Money.
const Fill buy_in{"BuyIn", [](const Context& c) { return decimal(c.data.Room_BuyIn); }};
// The buy-in is a whole number already, so "whole" and "decimal" print alike.
const Fill money_buy_in{"Money", [](const Context& c) { return decimal(c.data.User_BuyInValue); }};
// Also sent as Index, but read from IsMyRoomNum. A packet must list either this or `index`,
// because build_packet uses the first fill with a matching name.
const Fill my_room_num{"Index", [](const Context& c) { return decimal(c.data.IsMyRoomNum); }};
// Fills RoomRank from Tournament_RoomKey, which apply_packet_side_effects copies from Room_Rank on
// leaving a tournament room; packets built after the exit read that copy.
const Fill tournament_room_key{"RoomRank",
                               [](const Context& c) { return session_text(c.data.Tournament_RoomKey); }};
const Fill participation{"Participation", [](const Context& c) {
                             return text(std::string(core::enum_name(c.data.ParticipationType)));
                         }};
// The session token binds the socket to the account on the server.
const Fill token{"Token", [](const Context& c) { return session_text(c.data.Token); }};
// The PIN of a room being created rides along only when one was chosen.
const Fill creation_pin{
    "Password", [](const Context& c) {
        return has_text(c.data.Room_Password) ? text(*c.data.Room_Password) : Value{Value::Kind::Omitted, {}};
    }};
// The PIN typed for a listed room: parameter 0, fixed when the packet was queued, and only when
// one was given, so a join never picks up a PIN meant for another room.
const Fill typed_pin{"Password", [](const Context& c) {
                         // The count is checked here instead of through param(), which would give
                         // MissingParam and flag a join that simply has no PIN.
                         if (c.params.empty())
                             return Value{Value::Kind::Omitted, {}};
                         std::string pin = param_text(c.params[0]);
                         return pin.empty() ? Value{Value::Kind::Omitted, {}} : text(std::move(pin));
                     }};

using Fills = std::vector<Fill>;

// Maps packet names to their fills. The table is built on the first call and copies the shared
// fills above, so that call must come after they are initialised. The keys are views, so the event
// names must outlive the map. The order inside a list has no effect on the order sent.
const std::unordered_map<std::string_view, Fills>& catalogue() {
    static const std::unordered_map<std::string_view, Fills> entries = {
        // Session and account.
        {event::USER_CONNECT, {account_id, name, token}},
        {event::Re_Connect, {account_id, name, token}},
        {event::VersionCheck,
         {{"Version", [](const Context&) { return text(std::string(client_version())); }}}},
        {event::Pong, {param(protocol::member::Ping, 0)}},
        {event::OnApplicationPause,
         {{"RoomID",
           [](const Context& c) {
               // An empty room id is left out here, whereas `room_id` would send the empty text,
               // or block the packet when unset.
               return has_text(c.data.Room_ID) ? text(*c.data.Room_ID) : Value{Value::Kind::Omitted, {}};
           }},
          index,
          {"Pause", [](const Context& c) { return t_f(c.data.Paused); }}}},
        {event::Money_Check, {name, account_id}},
        {event::NoticeSend, {param("Msg", 0)}},
        {event::SendMessage, {param("Name", 0)}},
        {event::Socket_Players_Name_Change, {param("PrevName", 0), param("Name", 1)}},

        // Lobby and rooms.
        {event::RoomsInfo,
         {{"Type", [](const Context& c) { return text(c.data.IsBuyInListMode ? "0" : "1"); }},
          {"MaxMember", [](const Context& c) { return session_text(c.data.Room_Type); }}}},
        {event::RequestUserList, {room_id, typed_pin}},
        {event::Join_OR_Creat,
         {account_id,
          character_id,
          type,
          max_member,
          room_rank,
          blind,
          buy_in,
          name,
          money_buy_in,
          {"Fast", [](const Context& c) { return true_false(c.data.Room_FastSpeed); }},
          {"IsAnte", [](const Context& c) { return true_false(c.data.Room_IsAnte); }},
          creation_pin}},
        {event::ChangeRoom,
         {room_id, account_id, character_id, type, room_rank, blind, buy_in, name, money_buy_in, typed_pin}},
        {event::Move_Room,
         {account_id, character_id, type, max_member, room_rank, blind, buy_in, name, money_buy_in, room_id}},
        {event::IsChangeRoom,
         {room_id,
          type,
          {"Rank", [](const Context& c) { return session_text(c.data.Room_Rank); }},
          max_member,
          name}},

        // Table.
        {event::Ready, {room_id, name, index, participation}},
        {event::Change_ParticipationType, {index, name, participation}},
        {event::BigBlindRequest,
         {index, name, {"Request", [](const Context& c) { return t_f(c.data.User_BigBlindRequest); }}}},
        {event::PlayerList, {room_id, index}},
        {event::CardSetting, {room_id, index}},
        {event::Set_Blind, {room_id, index}},
        {event::Blind_Pay, {room_id, account_id, index}},
        {event::GameStart, {room_id, account_id, index}},
        {event::RoundStart, {room_id, account_id, index}},
        {event::Betting,
         {room_id,
          {"Money", [](const Context& c) { return decimal(c.data.User_InGameChips); }},
          account_id,
          index,
          param("BettingType", 0),
          param("BettingMoney", 1)}},
        {event::ACTION,
         {room_id,
          index,
          {"ActionType", [](const Context& c) { return decimal(c.data.Room_ActionType); }},
          {"ActionName", [](const Context& c) { return session_text(c.data.Room_Action); }}}},
        {event::RankView, {room_id, param("RoundState", 0), index}},
        {event::TimerOFF, {room_id}},
        {event::RoomTableClear, {room_id}},
        {event::RebuyCheck, {name}},
        {event::RebuyComplete, {index, money_buy_in}},
        {event::EMOTICON,
         {index, {"EmoticonName", [](const Context& c) { return session_text(c.data.Room_Emoticon); }}}},
        {event::SPEECH,
         {index, {"Speeching", [](const Context& c) { return session_text(c.data.Room_Speeching); }}}},
        {event::Room_Exit, {room_id, account_id, index}},
        {event::BETTNIG_TIMER_OFF, {}},

        // Tournaments.
        {event::Tournament_Create,
         {param("Index", 0), param("StartTime", 1), param("Entry", 2), param("Commission", 3),
          param("BreakTime", 4), param("RewardPercent", 5), param("BlindInfo", 6), param("BlindUp", 7),
          param("MaxMember", 8), param("Title", 9)}},
        {event::Tournament_Info, {param("Index", 0)}},
        {event::Tournament_Join, {param("Index", 0), param("Entry", 1), param("Commission", 2)}},
        {event::Tournament_Leave, {param("Index", 0)}},
        {event::Tournament_Ready, {param("Index", 0), param("isT", 1), name}},
        {event::Tournament_JoinList, {}},
        {event::TournamentPanelExit, {my_room_num, name, tournament_room_key}},
        {event::Tournament_Result, {name, tournament_room_key}},
        {event::ReturnMyRank, {my_room_num}},
        {event::Tournament_BlindUpGo, {my_room_num}},
        {event::Tournament_BreakTime, {{"BTON", [](const Context&) { return text("True"); }}}},
        {event::IsTournamentEnd, {room_id, name, type, room_rank}},
    };
    return entries;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

// Reports problems in three ways: `faults` for disagreements between catalogue and contract,
// `missing_params` for a caller that passed too few parameters, and a member without text for
// session data not set yet. For a declared packet the build carries on after each of these, so one
// call collects them together.
PacketBuild build_packet(std::string_view packet_name, std::span<const PacketParam> params,
                         const GameData& data) {
    PacketBuild build;
    const protocol::ClientPacket* declared = protocol::find_client_packet(packet_name);
    const auto entry = catalogue().find(packet_name);
    if (!declared) {
        // A name listed here but unknown to the contract means the two tables have drifted apart;
        // a name unknown to both gives an empty build without a fault.
        if (entry != catalogue().end())
            build.faults.push_back(quoted(packet_name) + " is not a packet the contract declares");
        return build; // a name the catalogue does not list sends an empty object
    }
    // Stands in for a declared packet with no catalogue entry: it builds cleanly if it declares no
    // members, and otherwise gets one fault per member. It is static so that `fills` can refer to
    // it without copying either list.
    static const Fills no_fills;
    const Fills& fills = entry != catalogue().end() ? entry->second : no_fills;
    const Context context{data, params};
    // Walking the contract, not the fills, is what gives the built members their declared order.
    for (const protocol::Member& member : declared->members) {
        const auto fill = std::find_if(fills.begin(), fills.end(),
                                       [&member](const Fill& f) { return f.member == member.name; });
        if (fill == fills.end()) {
            build.faults.push_back(quoted(packet_name) + " has no value for " + quoted(member.name));
            continue;
        }
        Value value = fill->value(context);
        switch (value.kind) {
        case Value::Kind::Text:
            build.members.emplace_back(std::string(member.name), std::move(value.text));
            break;
        case Value::Kind::Unset:
            // Kept without a value rather than dropped, so the result shows which member is unset:
            // SPEECH with Room_Speeching never set yields a Speeching member holding nullopt.
            build.members.emplace_back(std::string(member.name), std::nullopt);
            break;
        case Value::Kind::Omitted:
            // Leaving out an optional member is normal, as with Password when no PIN was chosen;
            // only a required one is a fault.
            if (member.presence == protocol::Presence::Required)
                build.faults.push_back(quoted(packet_name) + " leaves out the required " +
                                       quoted(member.name));
            break;
        case Value::Kind::MissingParam:
            // The member is not added, and the one flag covers the packet however many parameters
            // are absent.
            build.missing_params = true;
            break;
        }
    }
    // The loop above finds members without a fill; this one finds the reverse, a fill whose value
    // would otherwise be dropped in silence because the contract has no such member.
    for (const Fill& fill : fills) {
        const bool is_declared =
            std::any_of(declared->members.begin(), declared->members.end(),
                        [&fill](const protocol::Member& m) { return m.name == fill.member; });
        if (!is_declared)
            build.faults.push_back(quoted(packet_name) + " fills " + quoted(fill.member) +
                                   ", which the contract does not declare");
    }
    return build;
}

// Applies the session changes that follow from a packet, chosen by name; other names change
// nothing.
void apply_packet_side_effects(std::string_view name, GameData& data) {
    if (name == event::Join_OR_Creat) {
        // A creation PIN makes one protected room only.
        if (has_text(data.Room_Password))
            data.Room_Password.reset();
        return;
    }
    if (name == event::ChangeRoom) {
        // Ends the change-room state, so the next Room_Exit clears the room data again.
        data.MessageBox = core::Message_BoxType::None;
        return;
    }
    if (name == event::Room_Exit) {
        // During a room change the room data stays, since a ChangeRoom packet built afterwards
        // reads Room_ID, Room_Type and Room_Blind from it; only the other players are cleared.
        if (data.MessageBox != core::Message_BoxType::ChangeRoom) {
            // The key is copied before the Clear below, while Room_Rank still holds the value of
            // the room being left.
            if (data.Room_Type == "Tournament")
                data.Tournament_RoomKey = data.Room_Rank;
            data.Clear(core::Data_Type::Room_Info);
        }
        data.Clear(core::Data_Type::OtherPlayer);
    }
}

// Picks out the members that carry the session token and the room PINs. The match is exact and
// case-sensitive, so renaming such a member or adding another means changing this list too.
bool is_secret_member(std::string_view member) {
    return member == "Token" || member == "Password";
}

} // namespace holdem::net
