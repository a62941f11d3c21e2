#pragma once

// The web API: every endpoint below the base path, with its form fields in order and the answer
// member named after the operation. docs/protocol/web-api.md describes the ones this server answers.

#include <span>
#include <string_view>

namespace holdem::protocol {

namespace path {
inline constexpr char GameState[] = "Login/GameState.php";
inline constexpr char AppLogin[] = "Login/AppLogin.php";
inline constexpr char CheckDualLogin[] = "Login/CheckDualLogin.php";
inline constexpr char ChangeCharacter[] = "Login/ChangeCharacter.php";
inline constexpr char ProductUpdate[] = "UserData/ProductUpdate.php";
inline constexpr char ChangeUserName[] = "UserData/ChangeUserName.php";
inline constexpr char Add_New_Player_Character[] = "Player_Create/Add_New_Player_Character.php";
inline constexpr char DeletePlayer[] = "Player_Delete/DeletePlayer.php";
inline constexpr char ProcessAttendance[] = "Login/ProcessAttendance.php";
inline constexpr char PageNoticeList[] = "Notice/PageNoticeList.php";
inline constexpr char Player_LimitInfo[] = "Limit/Player_LimitInfo.php";
inline constexpr char Player_Limit[] = "Limit/Player_Limit.php";
inline constexpr char ViewMessage[] = "Message/ViewMessage.php";
inline constexpr char ReadMessage[] = "Message/ReadMessage.php";
inline constexpr char SendMessage[] = "Message/SendMessage.php";
inline constexpr char DeleteMessage[] = "Message/DeleteMessage.php";
inline constexpr char LoadHoldemLog[] = "PlayerGameLog/LoadHoldemLog.php";
inline constexpr char TournamentList[] = "Tournament/TournamentList.php";
} // namespace path

enum class Method { Get, Post };

// Does this server answer it yet?
enum class Served { Yes, No };

struct Endpoint {
    std::string_view path;
    Method method;
    std::span<const std::string_view> fields; // multipart form fields, in order
    std::string_view answer;                  // the member holding "retCode"; the client may not read it
    Served served;
};

std::span<const Endpoint> endpoints();

// Null for a path the contract does not declare.
const Endpoint* find_endpoint(std::string_view path);

} // namespace holdem::protocol
