/*
 * Routes each web request to its answer. `handle` sends a sign-in to Accounts, which calls back
 * with the result, and answers everything else at once through answer_now. Registered account
 * endpoints share one gate there: token, then account, then the form's own account fields, and
 * only then the handler. Refusals after routing are HTTP 200 with a negative "retCode" inside the
 * endpoint's member, while transport-level failures use 400, 404 or 503.
 */
#include "server/web/web_api.h"

#include "common/log.h"
#include "common/protocol/codes.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace holdem::server {

namespace {

using Json = nlohmann::ordered_json;

WebResponse json_answer(const Json& body) {
    return {200, "application/json", body.dump()};
}

// Wraps the content in an object with one member, for example {"GameState":{"GameServer":1}}.
WebResponse answer(std::string_view member, Json content) {
    return json_answer(Json{{member, std::move(content)}});
}

WebResponse refusal(std::string_view member, WebRefusal code) {
    return answer(member, {{"retCode", static_cast<int>(code)}});
}

// A form may name its account by "email", "uuid" or "ID" (the account number); each, when given,
// must be the token's account.
bool names_another_account(const FormFields& fields, const Account& account) {
    const auto differs = [&fields](std::string_view field, const std::string& own) {
        auto value = form_value(fields, field);
        // An empty field counts as not given. The comparison is by text, so "07" does not match
        // account 7.
        return value && !value->empty() && *value != own;
    };
    return differs("email", account.email) || differs("uuid", account.unique_id) ||
           differs("ID", std::to_string(account.id));
}

// At level 4 the sign-in answer carries 4000 as "RequiredPoint" and 3000 as "PrevRequiredPoint".
double required_point(int level) {
    return 1000.0 * level;
}

} // namespace

WebApi::WebApi(WebApiSettings settings, Accounts& accounts, GameControl& control)
    : m_settings(settings), m_accounts(accounts), m_control(control) {}

WebResponse WebApi::bad_request() {
    return {400, "text/plain", "Bad request"};
}

WebResponse WebApi::shed_load() {
    return {503, "text/plain", std::string(try_again_later)};
}

void WebApi::handle(const WebRequest& request, Reply reply) {
    // Sign-in is the one call that may reply later. A GET on this path goes on to answer_now and
    // gets 404.
    if (request.path == "Login/AppLogin.php" && request.method == WebMethod::Post)
        return app_login(request, std::move(reply));
    reply(answer_now(request));
}

WebResponse WebApi::answer_now(const WebRequest& request) {
    if (request.path == "Login/GameState.php" && request.method == WebMethod::Get)
        return game_state();
    if (request.method != WebMethod::Post)
        return {404, "text/plain", "Not found"};
    if (request.path == "Login/CheckDualLogin.php")
        return check_dual_login(request);
    // With the developer endpoints off, the path falls through to the map lookup and, unless
    // registered there, looks like any unknown path.
    if (request.path == "Player_Delete/DeletePlayer.php" && m_settings.developer_endpoints)
        return delete_player(request);
    auto endpoint = m_account_endpoints.find(request.path);
    if (endpoint == m_account_endpoints.end())
        return {404, "text/plain", "Not found"};
    const auto& member = endpoint->second.member;
    if (!request.bearer_token)
        return refusal(member, WebRefusal::NotSignedIn);
    auto account = m_accounts.account_for_token(*request.bearer_token);
    if (!account)
        return refusal(member, WebRefusal::NotSignedIn);
    if (names_another_account(request.fields, *account))
        return refusal(member, WebRefusal::OtherAccount);
    return answer(member, endpoint->second.handler(*account, request.fields));
}

void WebApi::add_account_endpoint(std::string path, std::string member, AccountHandler handler) {
    // Registering a path again replaces its earlier member and handler.
    m_account_endpoints[std::move(path)] = AccountEndpoint{std::move(member), std::move(handler)};
}

WebResponse WebApi::game_state() {
    const auto state = m_control.open ? protocol::GameServerState::Open : protocol::GameServerState::Closed;
    return answer("GameState", {{"GameServer", protocol::code(state)}});
}

namespace {

WebResponse sign_in_answer(const SignInResult& result, const AttendanceBoard* attendance) {
    // Tested before the code, because an attempt that was put off has no verdict on the password
    // to report.
    if (result.try_later)
        return WebApi::shed_load();
    if (result.code != SignInCode::Success || !result.account)
        return answer("app_login", {{"retCode", static_cast<int>(result.code)}});

    const auto& a = *result.account;
    // Without a board the default AttendanceToday fills both attendance members.
    const AttendanceToday today = attendance ? attendance->today(a.id) : AttendanceToday{};
    Json content = {
        {"retCode", protocol::code(SignInCode::Success)},
        {"Certification", a.verification_required ? 1 : 0},
        {"uuID", a.unique_id},
        {"Holdem_Account_ID", std::to_string(a.id)},
        {"Name", a.real_name},
        {"LoginTemp", a.login_count},
        {"Char_No", a.character},
        {"Attendance", today.claimable ? 1 : 0},
        {"Attendance_Count", today.cell},
        {"PlayerLevel", a.level},
        {"PlayerExp", a.experience},
        {"Country", a.country},
        {"Money", a.money},
        {"Cash", a.cash},
        {"Boll", a.boll},
        {"RequiredPoint", required_point(a.level)},
        {"PrevRequiredPoint", required_point(a.level - 1)},
        {"PlayerPoint", a.goods_point},
        {"Win", a.wins},
        {"Lose", a.losses},
        {"LimitMoney", a.limit_money},
        {"LimitTime", a.limit_time},
        {"Possession", a.possession},
    };
    // An account without a nickname gets no "PlayerName" member at all, rather than an empty one.
    if (!a.player_name.empty())
        content["PlayerName"] = a.player_name;
    if (!result.token.empty())
        content["Token"] = result.token;
    return answer("app_login", std::move(content));
}

} // namespace

void WebApi::app_login(const WebRequest& request, Reply reply) {
    auto email = form_value(request.fields, "email").value_or("");
    auto password = form_value(request.fields, "password").value_or("");
    if (email.empty() || password.empty())
        return reply(answer("app_login", {{"retCode", static_cast<int>(SignInCode::UnknownId)}}));
    // The form values are copied into strings because the views point into `request`, which need
    // not live until the callback. The callback captures the board and `reply` but not `this`.
    // Whether the server is open is read now, not when the password has been checked.
    m_accounts.sign_in({std::string(email), std::string(password), request.client_address, m_control.open},
                       [attendance = m_attendance, reply = std::move(reply)](const SignInResult& result) {
                           reply(sign_in_answer(result, attendance));
                       });
}

WebResponse WebApi::check_dual_login(const WebRequest& request) {
    constexpr std::string_view member = "CheckDualLogin";
    if (!request.bearer_token)
        return refusal(member, WebRefusal::NotSignedIn);
    // Unlike account_for_token, this lookup also gives the token's state, so a revoked token can
    // be answered with SignedInElsewhere below instead of a plain refusal.
    auto info = m_accounts.token_info(*request.bearer_token);
    if (!info)
        return refusal(member, WebRefusal::NotSignedIn);
    auto account = m_accounts.store().find_account(info->account);
    if (!account)
        return refusal(member, WebRefusal::NotSignedIn);
    if (names_another_account(request.fields, *account)) {
        log_warning("web: CheckDualLogin for another account refused");
        return refusal(member, WebRefusal::OtherAccount);
    }
    int login_count = 0;
    auto count_text = form_value(request.fields, "loginCount").value_or("");
    // Text that is no number, or too large for an int, leaves login_count at 0, which then has to
    // equal the account's own count to pass.
    std::from_chars(count_text.data(), count_text.data() + count_text.size(), login_count);
    // Tested before the open flag, so a displaced player is told so even while the server is
    // closed.
    if (info->state == TokenState::Revoked || login_count != account->login_count)
        return answer(member, {{"retCode", protocol::code(protocol::DualLoginCode::SignedInElsewhere)}});
    if (!m_control.open)
        return answer(member, {{"retCode", protocol::code(protocol::DualLoginCode::ServerClosed)}});
    return answer(member, {{"retCode", protocol::code(protocol::DualLoginCode::Latest)}});
}

WebResponse WebApi::delete_player(const WebRequest& request) {
    constexpr std::string_view member = "DeletePlayer";
    if (!request.bearer_token)
        return refusal(member, WebRefusal::NotSignedIn);
    auto account = m_accounts.account_for_token(*request.bearer_token);
    if (!account)
        return refusal(member, WebRefusal::NotSignedIn);
    if (names_another_account(request.fields, *account))
        return refusal(member, WebRefusal::OtherAccount);
    // Sessions end first and the listener runs before the store deletes, so the listener has been
    // told even when delete_account returns false.
    m_accounts.revoke_sessions(account->id);
    if (m_on_deleted)
        m_on_deleted(account->id);
    bool deleted = m_accounts.store().delete_account(account->id);
    log_info("web: account " + std::to_string(account->id) + " deleted through the developer endpoint");
    const auto code = deleted ? protocol::DeleteCode::Deleted : protocol::DeleteCode::NotDeleted;
    return answer(member, {{"retCode", protocol::code(code)}});
}

} // namespace holdem::server
