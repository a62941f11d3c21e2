// Server to client: every event the client hears, members in the order the server writes them.
// docs/protocol/session.md and table.md describe each one.

#include "common/protocol/contract.h"
#include "common/protocol/event_names.h"

#include <algorithm>

namespace holdem::protocol {
namespace {

// File-local short names for the tables below. The initializers are positional: name, type,
// presence, origin, so a member that marks its origin must write its presence out first.
constexpr auto String = JsonType::String;
constexpr auto Number = JsonType::Number;
constexpr auto Boolean = JsonType::Boolean;
constexpr auto Object = JsonType::Object;
constexpr auto Array = JsonType::Array;
constexpr auto Optional = Presence::Optional;
constexpr auto Required = Presence::Required;
constexpr auto Ours = Origin::Ours;

// Session.
constexpr Member ret_code[] = {{"RetCode", Number}};
constexpr Member ping[] = {{"Ping", Number}};
constexpr Member version_check[] = {{"Version", Boolean}, {"UpdateVersion", String}};
// Any accepts every JSON value, null included, so the check only proves that the member is there.
constexpr Member room_state_check[] = {{"Room_State", JsonType::Any}};
constexpr Member error_log[] = {{"ErrorLog", JsonType::Any}};
constexpr Member notice_send[] = {{"Msg", String}};
constexpr Member tournament_start[] = {{"SandData", Object}}; // the player's tournament table
// Serves both "Moving Room" and "Move_Room"; an edit changes both contracts.
constexpr Member moved[] = {{"Room_ID", String}, {"Room_Index", Number}, {"User_Chips", Number}};
// Also the second shape of "Join OR Creat". "Room_ID" is a string in a success too, so it is the
// missing "Room_Index" and "User_Chips" that mark a refusal, not the member's type.
constexpr Member room_id_only[] = {{"Room_ID", String}}; // a refusal: "Fail", "Wrong_Password", ...
// Shares no member with the refusal below. {"Result": "Refused"} scores seven faults here, six
// missing members and one undeclared, and none against the refusal shape, so server_event_faults
// reports nothing.
constexpr Member money_check[] = {{"Money", Number}, {"Cash", Number}, {"Exp", Number},
                                  {"Point", Number}, {"Win", Number},  {"Lose", Number}};
constexpr Member money_check_refused[] = {{"Result", String, Required, Ours}}; // "Refused"
constexpr Member send_message[] = {{"Name", String}};

// Lobby and rooms.
constexpr Member rank_counts[] = {{"Counts", Array}};
constexpr Member user_list[] = {{"result", String}, {"userInfoList", Array, Optional}};
constexpr Member seated[] = {{"Room_ID", String},
                             {"Room_Index", Number},
                             {"User_Chips", Number},
                             {"Rooms_FastSpeed", Boolean},
                             {"Rooms_IsAnte", Boolean}};
// "RoomList": the rooms open for an automatic choice, each a rank name followed by its size ("Free6").
constexpr Member room_choice[] = {{"RoomList", Array}};

// Table.
constexpr Member player_entry[] = {{"Index", Number}, {"Member", Number},          {"Name", String},
                                   {"Chip", Number},  {"CharacterNumber", Number}, {"Participation", String},
                                   {"State", String}};
// Second shape of "PlayerList". An event carries either the seven members of one player or this
// lone marker, not a mixture: a player member beside "END" is undeclared in this shape.
constexpr Member player_list_end[] = {{"END", Boolean}};
// Optional members can be absent without upsetting the order check. Going from "UserState" at
// position 1 straight to "UserAction" at position 6 moves the next expected position from 2 to 7
// and raises no fault.
constexpr Member room_setting[] = {{"RoomState", String},
                                   {"UserState", Object},
                                   {"CommunityCard", Array, Optional},
                                   {"UserBettingMoney", Object, Optional},
                                   {"TotalMoney", Number, Optional},
                                   {"RoundTopMoney", Number, Optional},
                                   {"UserAction", Object},
                                   {"Timer_State", Boolean},
                                   {"StartIndex", Number, Optional},
                                   {"Timer_Time", Number, Optional},
                                   {"RoomBlind", Object},
                                   {"User_Chips", Number, Required, Ours},
                                   {"LCard", String, Optional, Ours},
                                   {"RCard", String, Optional, Ours}};
// "Blind" is text here but a number in `table_clear`, and "UserMoney" is an object while
// "BlindMoney" is a number; types belong to the list, not to the member name.
constexpr Member set_blind[] = {{"UserMoney", Object}, {"Dealer", Number},     {"BBlind", Number},
                                {"SBlind", Number},    {"BlindMoney", Number}, {"PBlind", Array},
                                {"Blind", String}};
// {"IsPlay": false} alone is a full payload. The optional members are checked one by one, so
// nothing here ties "LCard" to "RCard".
constexpr Member card_setting[] = {
    {"IsPlay", Boolean}, {"List", Array, Optional}, {"LCard", String, Optional}, {"RCard", String, Optional}};
// "GameStart" and "Betting": the last action and whose turn it is ("PlayerIndex" -99: none yet).
constexpr Member turn[] = {{"playerbet", String}, {"PlayerIndex", Number}, {"user_betchip", Number},
                           {"TopMoney", Number},  {"PlayerChip", Number},  {"UserMoney", Object},
                           {"TableChip", Number}, {"Index", Number}};
constexpr Member rank_view[] = {{"Rank", String}, {"Point", Number}, {"UserRankInfo", Array}};
// All nine members recur in `all_in_end`, which adds seven more. A payload with just "EndType"
// added scores one fault here and six against the longer shape, so the report names "EndType" as
// undeclared.
constexpr Member street_end[] = {
    {"playerbet", String},       {"PlayerIndex", Number},  {"PlayerChip", Number},
    {"PrevePlayerChip", Number}, {"user_betchip", Number}, {"TableChip", Number},
    {"RoomState", String},       {"RoundState", String},   {"c_card", Array}};
// "EndType" belongs between "user_betchip" and "TableChip". Appended after "c_card", at position
// 9, it would be reported as out of order, since its own position is 5.
constexpr Member all_in_end[] = {
    {"playerbet", String},    {"PlayerIndex", Number}, {"PlayerChip", Number},  {"PrevePlayerChip", Number},
    {"user_betchip", Number}, {"EndType", String},     {"TableChip", Number},   {"RoomState", String},
    {"RoundState", String},   {"c_card", Array},       {"PlayersCard", Object}, {"WinnerIndex", Array},
    {"MPSP_Data", Object},    {"ReturnCard", Array},   {"WinnerRank", String},  {"PlayersAllMoney", Object}};
// Opens with "PlayerIndex" and then "playerbet", the reverse of `all_in_end`. Sending "playerbet"
// first moves the next expected position to 2, and "PlayerIndex" at 0 becomes a fault, so the two
// events cannot be written in one common member order.
constexpr Member game_end[] = {
    {"PlayerIndex", Number}, {"playerbet", String},   {"user_betchip", Number},   {"PrevePlayerChip", Number},
    {"TableChip", Number},   {"PlayersCard", Object}, {"WinnerIndex", Array},     {"MPSP_Data", Object},
    {"ReturnCard", Array},   {"WinnerRank", String},  {"PlayersAllMoney", Object}};
// "WinnerIndex" is a single number here but an array in `game_end` and `all_in_end`. The card
// members and "WinnerRank" are not declared, so sending them with a fold is a fault.
constexpr Member fold_end[] = {
    {"PlayerIndex", Number}, {"playerbet", String},   {"user_betchip", Number}, {"PrevePlayerChip", Number},
    {"TableChip", Number},   {"WinnerIndex", Number}, {"MPSP_Data", Object},    {"PlayersAllMoney", Object}};
constexpr Member left_seat[] = {{"Index", Number}};
// Second shape of "DisConnect", and it needs all three extra members. With only "WinnerIndex"
// added, `left_seat` gives one undeclared member and this gives two missing, so the first shape's
// fault is reported.
constexpr Member left_last[] = {
    {"Index", Number}, {"WinnerIndex", Number}, {"TotalMoney", Number}, {"PlayersAllMoney", Object}};
constexpr Member action[] = {{"Index", Number}, {"Action", String}};
constexpr Member emoticon[] = {{"Index", Number}, {"EmoticonName", String}};
constexpr Member speech[] = {{"Index", Number}, {"Speeching", String}};
constexpr Member table_clear[] = {{"Result", Boolean}, {"BuyIn", Number}, {"Blind", Number}};
constexpr Member rebuy_check[] = {{"Money", Number}, {"Enable", Boolean}};
constexpr Member rebuy_complete[] = {{"Index", Number}, {"Money", Number}};
constexpr Member participation[] = {{"Index", Number},
                                    {"ParticipationType", String},
                                    {"Name", String},
                                    {"Money", Number},
                                    {"PrevIndex", Number}};
constexpr Member big_blind_request[] = {{"Request", Boolean}};
// Nothing is optional, so a payload whose "Result" is false still has to carry "RoomKey" and
// "BuyInValue".
constexpr Member is_change_room[] = {{"Result", Boolean}, {"RoomKey", String}, {"BuyInValue", Number}};
constexpr Member is_tournament_end[] = {{"IsEnd", Boolean}};
// Here "Request" may be left out, so {} passes; in `big_blind_request` the same member is needed.
constexpr Member ready_again[] = {{"Request", Boolean, Optional}};

// Sender comes before origin in a row, so the rows marked Ours spell out Server. The payload
// checks read neither value.
constexpr auto Nobody = Sender::Nobody;
constexpr auto Server = Sender::Server;
// Accepts only {}: with no members and no type for keyed ones, anything sent is undeclared.
// `rooms_by_id` below also lists no members but allows any name whose value is an object. A
// "RoomsInfo" payload of {} therefore passes as an empty room list, though the rank shape misses
// "Counts".
constexpr Shape nothing{};
// "RoomsInfo" for the room list: one member per open room, named by its room id.
constexpr Shape rooms_by_id{{}, Object};
// "Tournament_Result": the result panel's ranking, whose members are the tournament issue's.
constexpr Shape tournament_result{{}, JsonType::Any};

// clang-format off
constexpr ServerEvent events[] = {
    // name                          shape               or shape                sender
    {event::Redis_CONNECT,           {ret_code}},
    {event::Ping,                    {ping}},
    {event::VersionCheck,            {version_check}},
    {event::USER_CONNECT,            {ret_code}},
    {event::Re_Connect,              {ret_code},         std::nullopt,           Server, Ours},
    {event::ReadyOn,                 nothing,            std::nullopt,           Nobody},
    {event::BETTNIG_TIMER,           nothing,            std::nullopt,           Nobody},
    {event::GoLobby,                 nothing},
    {event::GoLogin,                 nothing},
    {event::Room_State_Check,        {room_state_check}, std::nullopt,           Nobody},
    {event::ErrorLog,                {error_log},        std::nullopt,           Nobody},
    {event::NoticeSend,              {notice_send}},
    {event::Tournament_Start,        {tournament_start}, std::nullopt,           Nobody},
    {event::Before_Moving_Room,      nothing,            std::nullopt,           Nobody},
    {event::Moving_Room,             {moved},            Shape{room_id_only},    Nobody},
    {event::Money_Check,             {money_check},      Shape{money_check_refused}},
    {event::SendMessage,             {send_message}},
    {event::TournamentRewardReceive, nothing},

    {event::RoomsInfo,               {rank_counts},      rooms_by_id},
    {event::RequestUserList,         {user_list}},
    {event::Join_OR_Creat,           {seated},           Shape{room_id_only}},
    {event::RoomList,                {room_choice},      std::nullopt,           Nobody},

    {event::PlayerList,              {player_entry},     Shape{player_list_end}},
    {event::RoomSetting,             {room_setting}},
    {event::All_Ready,               nothing},
    {event::SetAnte,                 nothing},
    {event::Set_Ante,                nothing,            std::nullopt,           Nobody},
    {event::Set_ANTE,                nothing,            std::nullopt,           Nobody},
    {event::Set_Blind,               {set_blind}},
    {event::CardSetting,             {card_setting}},
    {event::GameStart,               {turn}},
    {event::RankView,                {rank_view}},
    {event::Betting,                 {turn}},
    {event::RoundEnd,                {street_end},       Shape{all_in_end}},
    {event::GameEnd,                 {game_end}},
    {event::FoldEnd,                 {fold_end}},
    {event::DisConnect,              {left_seat},        Shape{left_last}},
    {event::ACTION,                  {action}},
    {event::EMOTICON,                {emoticon}},
    {event::SPEECH,                  {speech}},
    {event::RoomTableClear,          {table_clear}},
    {event::RebuyCheck,              {rebuy_check}},
    {event::RebuyComplete,           {rebuy_complete},   std::nullopt,           Server, Ours},
    {event::Change_ParticipationType, {participation}},
    {event::BigBlindRequest,         {big_blind_request}},
    {event::IsChangeRoom,            {is_change_room}},
    {event::IsTournamentEnd,         {is_tournament_end}},
    {event::ReReady,                 nothing,            std::nullopt,           Nobody},
    {event::ReadyAgain,              {ready_again},      std::nullopt,           Nobody},
    {event::Move_Room,               {moved}},
    {event::Tournament_Result,       tournament_result,  std::nullopt,           Nobody},
};
// clang-format on

} // namespace

std::span<const ServerEvent> server_events() {
    return events;
}

// Exact, case-sensitive match, which keeps "Set Ante" and "Set ANTE" apart. Null means the table
// has no row, as for "Pong"; a found row may still be marked Nobody, so a caller that needs the
// sender must read it from the row.
const ServerEvent* find_server_event(std::string_view name) {
    const auto it = std::find_if(std::begin(events), std::end(events),
                                 [name](const ServerEvent& event) { return event.name == name; });
    return it == std::end(events) ? nullptr : &*it;
}

} // namespace holdem::protocol
