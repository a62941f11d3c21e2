// Client to server: every packet the client sends, members in the order it writes them. All
// members are JSON strings. docs/protocol/session.md and table.md describe each one.

#include "common/protocol/contract.h"
#include "common/protocol/event_names.h"

#include <algorithm>

namespace holdem::protocol {
namespace {

// Short names for the rows below. Member is filled by position, so a row that sets presence or
// origin must spell out the type before it; a row with a name alone is a required, original
// string.
constexpr auto Optional = Presence::Optional;
constexpr auto Ours = Origin::Ours;

// Members that recur.
constexpr Member room_id{"RoomID"};
// These constants are copied into the arrays below, so a change to one reaches every packet that
// lists it. They are all required; a packet where such a member may be absent writes it out in
// full.
constexpr Member account_id{"AccountID"};
constexpr Member name{"Name"};
constexpr Member index{"Index"};
constexpr Member character_id{"CharacterID"};
constexpr Member type{"Type"};
constexpr Member max_member{"MaxMember"};
constexpr Member room_rank{"RoomRank"};
constexpr Member blind{"Blind"};
constexpr Member buy_in{"BuyIn"};
constexpr Member money{"Money"};

// Session and account.
constexpr Member announce[] = {account_id, name, {"Token", JsonType::String, Presence::Required, Ours}};
constexpr Member version_check[] = {{"Version"}};
// The member is spelled "Ping" although the table gives this list to the Pong packet.
constexpr Member pong[] = {{"Ping"}};
// "RoomID" is written out because the shared room_id is required and here it may be missing. The
// packet has the Seat rule, so "Index" must be the sender's seat even when no room is named.
constexpr Member application_pause[] = {{"RoomID", JsonType::String, Optional}, index, {"Pause"}};
constexpr Member money_check[] = {name, account_id};
constexpr Member notice_send[] = {{"Msg"}};
constexpr Member send_message[] = {name};
constexpr Member name_change[] = {{"PrevName"}, name};

// Lobby and rooms.
constexpr Member rooms_info[] = {type, max_member};
// "Password" is optional, so a request without it still fits the contract.
constexpr Member request_user_list[] = {room_id, {"Password", JsonType::String, Optional, Ours}};
// No "RoomID" is sent here. "Password" keeps the default origin, unlike the one in
// request_user_list and change_room, which is marked as ours.
constexpr Member join_or_creat[] = {
    account_id, character_id, type,  max_member, room_rank,  blind,
    buy_in,     name,         money, {"Fast"},   {"IsAnte"}, {"Password", JsonType::String, Optional}};
// Unlike join_or_creat, this names a room and leaves out "MaxMember", "Fast" and "IsAnte". Its
// table row has no seat rule, so "RoomID" is not tied to the sender's seat.
constexpr Member change_room[] = {
    room_id, account_id, character_id, type,  room_rank,
    blind,   buy_in,     name,         money, {"Password", JsonType::String, Optional, Ours}};
// "RoomID" comes last here, not first as in change_room. Under the Room rule it is the room of the
// sender's seat, not one to move to.
constexpr Member move_room[] = {account_id, character_id, type, max_member, room_rank,
                                blind,      buy_in,       name, money,      room_id};
// "Rank" is a different key from the "RoomRank" of the shared room_rank, so the constant cannot
// stand in for it.
constexpr Member is_change_room[] = {room_id, type, {"Rank"}, max_member, name};

// Table.
constexpr Member ready[] = {room_id, name, index, {"Participation"}};
// With no "RoomID" in the packet, the Seat rule has only "Index" to compare with the sender's
// seat.
constexpr Member participation[] = {index, name, {"Participation"}};
constexpr Member big_blind_request[] = {index, name, {"Request"}};
// Shared by PlayerList, CardSetting and Set_Blind; a member added here joins all three.
constexpr Member room_and_index[] = {room_id, index};
// Shared by Blind_Pay, GameStart, RoundStart and Room_Exit. The first three are read by the table,
// the last by the session.
constexpr Member room_account_index[] = {room_id, account_id, index};
// "Money" and "BettingMoney" are separate members, and both travel as text: an amount of 500 is
// sent as "500", not as a JSON number.
constexpr Member betting[] = {room_id, money, account_id, index, {"BettingType"}, {"BettingMoney"}};
constexpr Member action[] = {room_id, index, {"ActionType"}, {"ActionName"}};
constexpr Member rank_view[] = {room_id, {"RoundState"}, index};
constexpr Member room_only[] = {room_id};
// Without "Index" this list cannot meet the Seat rule, so its packet, RebuyCheck, uses the Room
// rule.
constexpr Member name_only[] = {name};
constexpr Member rebuy_complete[] = {index, money};
constexpr Member emoticon[] = {index, {"EmoticonName"}};
constexpr Member speech[] = {index, {"Speeching"}};

// Tournaments.
constexpr Member tournament_create[] = {index,         {"StartTime"},     {"Entry"},     {"Commission"},
                                        {"BreakTime"}, {"RewardPercent"}, {"BlindInfo"}, {"BlindUp"},
                                        max_member,    {"Title"}};
// Shared by Tournament_Info, Tournament_Leave, ReturnMyRank and Tournament_BlindUpGo.
constexpr Member index_only[] = {index};
constexpr Member tournament_join[] = {index, {"Entry"}, {"Commission"}};
// JSON keys are case-sensitive, so the lower-case start of "isT" must stay.
constexpr Member tournament_ready[] = {index, {"isT"}, name};
constexpr Member panel_exit[] = {index, name, room_rank};
constexpr Member tournament_result[] = {name, room_rank};
constexpr Member break_time[] = {{"BTON"}};
// The one packet of the tournament group that the table reads; the others there are marked Nobody.
constexpr Member is_tournament_end[] = {room_id, name, type, room_rank};

// Reader and seat rule are independent: Room_Exit goes to the session and still must name the
// sender's seat. A row that ends after its reader has SeatRule::None, and a packet without members
// needs an explicit {} to keep the reader in third place.
constexpr auto Unbound = Reader::Unbound;
constexpr auto Session = Reader::Session;
constexpr auto Table = Reader::Table;
// A packet marked Nobody is still declared, so find_client_packet returns its row, not null; a
// caller has to look at the reader to tell that no server answers it.
constexpr auto Nobody = Reader::Nobody;

// clang-format off
constexpr ClientPacket packets[] = {
    // name                                 members             reader   seat rule
    {event::USER_CONNECT,                   announce,           Unbound},
    {event::Re_Connect,                     announce,           Unbound},
    {event::VersionCheck,                   version_check,      Unbound},
    {event::Pong,                           pong,               Unbound},
    {event::OnApplicationPause,             application_pause,  Session, SeatRule::Seat},
    {event::Money_Check,                    money_check,        Session},
    {event::NoticeSend,                     notice_send,        Session},
    {event::SendMessage,                    send_message,       Session},
    {event::Socket_Players_Name_Change,     name_change,        Session},

    {event::RoomsInfo,                      rooms_info,         Session},
    {event::RequestUserList,                request_user_list,  Session},
    {event::Join_OR_Creat,                  join_or_creat,      Session},
    {event::ChangeRoom,                     change_room,        Session},
    {event::Move_Room,                      move_room,          Table,   SeatRule::Room},
    {event::IsChangeRoom,                   is_change_room,     Table,   SeatRule::Room},

    {event::Ready,                          ready,              Table,   SeatRule::Seat},
    {event::Change_ParticipationType,       participation,      Table,   SeatRule::Seat},
    {event::BigBlindRequest,                big_blind_request,  Table,   SeatRule::Seat},
    {event::PlayerList,                     room_and_index,     Table,   SeatRule::Seat},
    {event::CardSetting,                    room_and_index,     Table,   SeatRule::Seat},
    {event::Set_Blind,                      room_and_index,     Table,   SeatRule::Seat},
    {event::Blind_Pay,                      room_account_index, Table,   SeatRule::Seat},
    {event::GameStart,                      room_account_index, Table,   SeatRule::Seat},
    {event::RoundStart,                     room_account_index, Table,   SeatRule::Seat},
    {event::Betting,                        betting,            Table,   SeatRule::Seat},
    {event::ACTION,                         action,             Table,   SeatRule::Seat},
    {event::RankView,                       rank_view,          Table,   SeatRule::Seat},
    {event::TimerOFF,                       room_only,          Table,   SeatRule::Room},
    {event::RoomTableClear,                 room_only,          Table,   SeatRule::Room},
    {event::RebuyCheck,                     name_only,          Table,   SeatRule::Room},
    {event::RebuyComplete,                  rebuy_complete,     Table,   SeatRule::Seat},
    {event::EMOTICON,                       emoticon,           Table,   SeatRule::Seat},
    {event::SPEECH,                         speech,             Table,   SeatRule::Seat},
    {event::Room_Exit,                      room_account_index, Session, SeatRule::Seat},
    {event::BETTNIG_TIMER_OFF,              {},                 Table,   SeatRule::Room},

    {event::Tournament_Create,              tournament_create,  Nobody},
    {event::Tournament_Info,                index_only,         Nobody},
    {event::Tournament_Join,                tournament_join,    Nobody},
    {event::Tournament_Leave,               index_only,         Nobody},
    {event::Tournament_Ready,               tournament_ready,   Nobody},
    {event::Tournament_JoinList,            {},                 Nobody},
    {event::TournamentPanelExit,            panel_exit,         Nobody},
    {event::Tournament_Result,              tournament_result,  Nobody},
    {event::ReturnMyRank,                   index_only,         Nobody},
    {event::Tournament_BlindUpGo,           index_only,         Nobody},
    {event::Tournament_BreakTime,           break_time,         Nobody},
    {event::IsTournamentEnd,                is_tournament_end,  Table,   SeatRule::Room},
};
// clang-format on

} // namespace

// The span views a constant array of static storage, so it stays valid for the whole run and needs
// no freeing. Its length follows the rows, with no count to keep in step.
std::span<const ClientPacket> client_packets() {
    return packets;
}

// Searches the rows in order for an exact, case-sensitive match. The first match wins, so a second
// row with the same name would never be found. The pointer leads into the static table, and the
// caller must not free it.
const ClientPacket* find_client_packet(std::string_view name) {
    const auto it = std::find_if(std::begin(packets), std::end(packets),
                                 [name](const ClientPacket& packet) { return packet.name == name; });
    return it == std::end(packets) ? nullptr : &*it;
}

} // namespace holdem::protocol
