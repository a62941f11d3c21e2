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

// "retCode" of "Login/ProcessAttendance.php" (in "process_Attendance").
enum class AttendanceCode {
    Claimed = 1,
    AlreadyClaimed = -1, // ours: today's reward was claimed before
    Failed = -2,         // ours: the store could not record the claim
};

// "retCode" of "Message/SendMessage.php" (in "SendMessage").
enum class SendMailCode {
    Sent = 1,
    UnknownRecipient = -14, // "otherID" is no player's nickname
    BadText = -20,          // ours: a field empty, too long or not UTF-8
    TooManySent = -21,      // ours: more sends a minute than the account may make
    NoNickname = -22,       // ours: the sender has no nickname to send under yet
    Failed = -23,           // ours: the store could not keep the mail
};

// "retCode" of "Message/ReadMessage.php" (in "ReadMessage", ours) and
// "Message/DeleteMessage.php" (in "DeleteMessage").
enum class MailBoxCode {
    Done = 1,
    NotInBox = -1,      // ours: no such mail in the caller's box (a read)
    BadNumberList = -2, // ours: "message_num" is not a number (a list of them for a delete)
    Failed = -3,        // ours: the store failed
};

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
    code(AttendanceCode::AlreadyClaimed),
    code(AttendanceCode::Failed),
    code(SendMailCode::UnknownRecipient),
    code(SendMailCode::BadText),
    code(SendMailCode::TooManySent),
    code(SendMailCode::NoNickname),
    code(MailBoxCode::NotInBox),
    code(MailBoxCode::BadNumberList),
    code(SendMailCode::Failed),
    code(MailBoxCode::Failed),
};
inline constexpr const char* answer_values[] = {answer::Success, answer::Fail, answer::Wrong_Password,
                                                answer::Insufficient_Money};

} // namespace holdem::protocol
