#pragma once

// The web API's endpoints under the base path "RevevuVav/". Request → answer; the HTTP transport
// runs it on the logic strand.

#include "server/accounts/accounts.h"
#include "server/lobby/attendance.h"
#include "server/session/game_control.h"
#include "server/web/multipart.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace holdem::server {

inline constexpr std::string_view web_base_path = "/RevevuVav/";
inline constexpr std::string_view try_again_later = "Please try again later.";

enum class WebMethod { Get, Post, Other };

struct WebRequest {
    WebMethod method = WebMethod::Get;
    std::string path; // below the base path, e.g. "Login/AppLogin.php"
    FormFields fields;
    std::optional<std::string> bearer_token;
    std::string client_address{}; // sign-ins are counted per address
};

struct WebResponse {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
};

// "retCode" values of our own for refused calls.
using WebRefusal = protocol::WebRefusal;

struct WebApiSettings {
    bool developer_endpoints = false;
};

class WebApi {
public:
    WebApi(WebApiSettings settings, Accounts& accounts, GameControl& control);

    // Calls `reply` once, on the logic strand: at once, or for a sign-in once its password has
    // been checked.
    using Reply = std::function<void(WebResponse)>;
    void handle(const WebRequest& request, Reply reply);

    // The answer for a request that could not be parsed (bad multipart body).
    static WebResponse bad_request();
    static WebResponse shed_load();

    // An endpoint that answers for the token's account only: the bearer token must be live and
    // an "email", "uuid" or "ID" field, when present, must be that account's; otherwise the answer
    // is -401/-403 in `member`. `handler` returns the content of `member`.
    using AccountHandler = std::function<nlohmann::ordered_json(const Account&, const FormFields&)>;
    void add_account_endpoint(std::string path, std::string member, AccountHandler handler);

    // The board whose today the sign-in answer tells ("Attendance", "Attendance_Count"); without
    // one it tells nothing to claim. `board` outlives the web API.
    void set_attendance_board(const AttendanceBoard& board) { m_attendance = &board; }

    // Called after an account was deleted through the developer endpoint.
    void set_account_deleted_listener(std::function<void(AccountId)> listener) {
        m_on_deleted = std::move(listener);
    }

private:
    WebResponse answer_now(const WebRequest& request);
    WebResponse game_state();
    void app_login(const WebRequest& request, Reply reply);
    WebResponse check_dual_login(const WebRequest& request);
    WebResponse delete_player(const WebRequest& request);

    WebApiSettings m_settings;
    Accounts& m_accounts;
    GameControl& m_control;
    std::function<void(AccountId)> m_on_deleted;
    const AttendanceBoard* m_attendance = nullptr;
    struct AccountEndpoint {
        std::string member;
        AccountHandler handler;
    };
    std::map<std::string, AccountEndpoint, std::less<>> m_account_endpoints;
};

} // namespace holdem::server
