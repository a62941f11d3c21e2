#pragma once

// Return codes and answer values that both programs write or compare: the web API's "retCode"s,
// the realtime "RetCode", and the texts that name an answer's outcome.

namespace holdem::protocol {

// "RetCode" of "Redis_CONNECT", "USER_CONNECT" and "Re_Connect".
enum class SessionCode { Confirmed = 1 };

// "retCode" of "Login/AppLogin.php" (in "app_login").
enum class SignInCode {
    Success = 1,
    UnknownId = -5, // also an empty field
    WrongPassword = -6,
    Locked = -10,      // the operator's lock; ours: sign-ins held back after failures or too many a minute
    GameClosed = -110, // ours
};

// "retCode" of "Login/CheckDualLogin.php" (in "CheckDualLogin").
enum class DualLoginCode {
    Latest = 1,
    SignedInElsewhere = -109,
    ServerClosed = -110,
};

// "retCode"s of ours for a call that needs the session token.
enum class WebRefusal {
    NotSignedIn = -401,  // no token, an unknown one, or (outside CheckDualLogin) a revoked one
    OtherAccount = -403, // the form names an account other than the token's
};

// "retCode" of "Player_Delete/DeletePlayer.php" (in "DeletePlayer").
enum class DeleteCode { Deleted = 1, NotDeleted = -1 };

// "retCode" of "UserData/ChangeUserName.php" (in "ChangeUserName").
enum class NameChangeCode { Accepted = 1, NameTaken = -15 };

// "retCode" of "Login/ProcessAttendance.php" (in "process_Attendance"): 1 claimed, any other value
// not.
enum class AttendanceCode { Claimed = 1 };

// "retCode" of the mail calls ("ViewMessage", "SendMessage", "DeleteMessage").
enum class MailCode { Done = 1, UnknownNickname = -14 };

// "GameServer" of "Login/GameState.php": 0 closed, any other value open.
enum class GameServerState { Closed = 0, Open = 1 };

template <typename Code>
constexpr int code(Code value) {
    return static_cast<int>(value);
}

// Answer values, compared as text.
namespace answer {
inline constexpr char Success[] = "Success"; // "result" of "RequestUserList"
// "Room_ID" of "Join OR Creat" and "Moving Room", "result" of "RequestUserList": refused.
inline constexpr char Fail[] = "Fail";
inline constexpr char Wrong_Password[] = "Wrong_Password";         // ours: a protected room's PIN was wrong
inline constexpr char Insufficient_Money[] = "Insufficient_Money"; // "Room_ID" of "Join OR Creat"
} // namespace answer

// Every refusal code above and every answer value, for the check that code names them.
inline constexpr int refusal_codes[] = {
    code(SignInCode::UnknownId),
    code(SignInCode::WrongPassword),
    code(SignInCode::Locked),
    code(SignInCode::GameClosed),
    code(DualLoginCode::SignedInElsewhere),
    code(DualLoginCode::ServerClosed),
    code(WebRefusal::NotSignedIn),
    code(WebRefusal::OtherAccount),
    code(DeleteCode::NotDeleted),
    code(NameChangeCode::NameTaken),
    code(MailCode::UnknownNickname),
};
inline constexpr const char* answer_values[] = {answer::Success, answer::Fail, answer::Wrong_Password,
                                                answer::Insufficient_Money};

} // namespace holdem::protocol
