/*
 * Holds the fixed table of web endpoints and looks rows up by path. Each row ties a path constant
 * to its method, to a view of one of the field lists above it, and to the answer member and served
 * flag. Everything is constexpr and nothing changes at run time, so callers can share the rows
 * without locking. Adding an endpoint means adding a row here and a path constant in the header.
 */
#include "common/protocol/endpoints.h"

#include <algorithm>

namespace holdem::protocol {
namespace {

// Table rows keep spans into these arrays, not copies, so the arrays must stay at namespace scope.
// The order inside each array is the form's field order.
constexpr std::string_view sign_in[] = {"email", "password"};
constexpr std::string_view dual_login[] = {"email", "loginCount"};
constexpr std::string_view change_character[] = {"uuid", "ch_no"};
constexpr std::string_view product_update[] = {"ID", "Cash", "Money", "Possession"};
constexpr std::string_view change_user_name[] = {"uuid", "newName"};
constexpr std::string_view new_player[] = {"username", "uuid", "playergen"};
constexpr std::string_view delete_player[] = {"uuid", "accountid"};
// Shared by the ProcessAttendance and ViewMessage rows; a field added here would change both
// forms.
constexpr std::string_view uuid_only[] = {"uuid"};
constexpr std::string_view id_only[] = {"ID"};
constexpr std::string_view player_limit[] = {"ID", "Money"};
constexpr std::string_view message_number[] = {"uuid", "message_num"};
constexpr std::string_view send_message[] = {"uuid", "otherID", "subject", "message"};
constexpr std::string_view email_only[] = {"email"};

constexpr auto Get = Method::Get;
constexpr auto Post = Method::Post;
constexpr auto Yes = Served::Yes;
constexpr auto No = Served::No;

// clang-format off
constexpr Endpoint table[] = {
    // path                            method  form fields        answer member          served
    {path::GameState,                  Get,    {},                "GameState",           Yes},
    {path::AppLogin,                   Post,   sign_in,           "app_login",           Yes},
    {path::CheckDualLogin,             Post,   dual_login,        "CheckDualLogin",      Yes},
    {path::ChangeCharacter,            Post,   change_character,  "changecharacter",     No},
    {path::ProductUpdate,              Post,   product_update,    "",                    No},
    {path::ChangeUserName,             Post,   change_user_name,  "ChangeUserName",      No},
    {path::Add_New_Player_Character,   Post,   new_player,        "",                    No},
    {path::DeletePlayer,               Post,   delete_player,     "DeletePlayer",        Yes},
    {path::ProcessAttendance,          Post,   uuid_only,         "process_Attendance",  Yes},
    {path::PageNoticeList,             Post,   {},                "PageNoticeList",      Yes},
    {path::Player_LimitInfo,           Post,   id_only,           "player_limitinfo",    Yes},
    {path::Player_Limit,               Post,   player_limit,      "player_limit",        Yes},
    {path::ViewMessage,                Post,   uuid_only,         "ViewMessage",         Yes},
    {path::ReadMessage,                Post,   message_number,    "ReadMessage",         Yes},
    {path::SendMessage,                Post,   send_message,      "SendMessage",         Yes},
    {path::DeleteMessage,              Post,   message_number,    "DeleteMessage",       Yes},
    {path::LoadHoldemLog,              Post,   email_only,        "LoadHoldemLog",       Yes},
    {path::TournamentList,             Post,   id_only,           "TournamentList",      No},
};
// clang-format on

} // namespace

std::span<const Endpoint> endpoints() {
    return table;
}

// Compares the whole path, case included: "Login/AppLogin.php" finds its row, "AppLogin.php" gives
// null. Rows marked No are found too, so a caller that cares must check `served` itself. The
// pointer leads into the static table and must not be freed.
const Endpoint* find_endpoint(std::string_view path) {
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [path](const Endpoint& endpoint) { return endpoint.path == path; });
    return it == std::end(table) ? nullptr : &*it;
}

} // namespace holdem::protocol
