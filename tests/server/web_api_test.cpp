/*
 * Drives the web API in process, without sockets: a request is handed to the handler and its
 * answer is read back as JSON. The fixture joins one game logic, holding accounts, rooms, clock
 * and operator switch, to one web API, so a test can change the state behind the API and ask
 * again. Signing in supplies the token that later calls carry, and a newer sign-in revokes the
 * older token. Refusals mostly arrive as a negative retCode inside a 200 answer, and only some
 * cases use another HTTP status.
 */
#include "server/web/lobby_endpoints.h"
#include "server/web/web_api.h"
#include "tests/server/fixture.h"

#include <gtest/gtest.h>

namespace holdem::server::testing {
namespace {

// The answer, which every endpoint but a sign-in gives at once (and a sign-in too, with the
// fixture's password checker).
WebResponse handled(WebApi& web, const WebRequest& request) {
    // The callback writes to this local by reference, so it must run before this function returns.
    // An answer that did not come at once fails the expectation, and the default response then
    // lets the test go on.
    std::optional<WebResponse> response;
    web.handle(request, [&](WebResponse answer) { response = std::move(answer); });
    EXPECT_TRUE(response) << request.path;
    return response.value_or(WebResponse{});
}

class WebApiTest : public ::testing::Test {
protected:
    WebApiTest() : web(WebApiSettings{}, logic.accounts, logic.control) {
        player = logic.add_account("Player");
    }

    // Expects status 200 even where the endpoint refuses the caller, since the refusal is a
    // retCode in the body. Requests meant to end in 404 or 503 therefore go through handled()
    // directly. Parsing is told not to throw, so a body that is not JSON comes back as a discarded
    // value.
    Json post(const std::string& path, FormFields fields, std::optional<std::string> token = std::nullopt) {
        WebRequest request{WebMethod::Post, path, std::move(fields), std::move(token)};
        auto response = handled(web, request);
        EXPECT_EQ(response.status, 200) << path;
        return Json::parse(response.body, nullptr, false);
    }

    Json sign_in(const std::string& password) {
        return post("Login/AppLogin.php", {{"email", player.email}, {"password", password}})["app_login"];
    }

    // An empty email stands for the player's own, so a test passes one only to name somebody else.
    Json check(const std::string& token, int login_count, const std::string& email = {}) {
        return post(
            "Login/CheckDualLogin.php",
            {{"email", email.empty() ? player.email : email}, {"loginCount", std::to_string(login_count)}},
            token)["CheckDualLogin"];
    }

    // Members are constructed in the order they are declared, and the web API is built from the
    // accounts and control of the game logic, so logic has to stay above web.
    GameLogic logic;
    WebApi web;
    DemoAccount player;
};

TEST_F(WebApiTest, GameStateFollowsTheOperatorSwitch) {
    auto state = [&] {
        auto response = handled(web, {WebMethod::Get, "Login/GameState.php", {}, std::nullopt});
        return Json::parse(response.body)["GameState"]["GameServer"].get<int>();
    };
    EXPECT_EQ(state(), 1);
    // The switch is flipped after the API was built and between two requests, so the second answer
    // shows that it is read per request.
    logic.control.open = false;
    EXPECT_EQ(state(), 0);
}

TEST_F(WebApiTest, SignInAnswerCarriesTheAccountAndAToken) {
    auto answer = sign_in(player.password);
    EXPECT_EQ(answer["retCode"], 1);
    EXPECT_EQ(answer["Holdem_Account_ID"], std::to_string(player.id));
    EXPECT_EQ(answer["PlayerName"], "Player");
    EXPECT_EQ(answer["Money"], 10'000'000);
    EXPECT_EQ(answer["LoginTemp"], 1);
    EXPECT_EQ(answer["Certification"], 0);
    EXPECT_FALSE(answer["uuID"].get<std::string>().empty());
    EXPECT_EQ(answer["Token"].get<std::string>().size(), 64u);
    // The two failures have different codes: -6 for a known email with a wrong password, -5 for an
    // email without an account.
    EXPECT_EQ(sign_in("wrong")["retCode"], -6);
    EXPECT_EQ(post("Login/AppLogin.php", {{"email", "x@y"}, {"password", "p"}})["app_login"]["retCode"], -5);
    EXPECT_FALSE(sign_in("wrong").contains("Token"));
}

TEST_F(WebApiTest, ASignInNoPasswordCheckCanTakeIsAskedAgainLater) {
    // The password checker is made to refuse work, so the sign-in ends in a 503 with plain text
    // and there is no JSON to parse.
    logic.passwords.accepting = false;
    auto response = handled(
        web, {WebMethod::Post, "Login/AppLogin.php", {{"email", player.email}, {"password", "x"}}, {}});
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(response.body, "Please try again later.");
}

TEST_F(WebApiTest, ASecondSignInWhileSeatedAnswersTheMoneyAfterTheStackWentBack) {
    player.token = sign_in(player.password)["Token"];
    auto connection = logic.bind(player);
    // The buy-in leaves the account when the seat is taken: 10,000,000 - 100,000 = 9,900,000. The
    // asserts below pin this first, because otherwise the full balance after the second sign-in
    // would prove nothing.
    logic.send(connection, "Join OR Creat", logic.join_request(player, "Free", 100'000));
    ASSERT_TRUE(logic.rooms.seat_of(player.id));
    ASSERT_EQ(logic.store->find_account(player.id)->money, 9'900'000);
    // Signing in again has to stand the player up before the answer is built. In the other order
    // it would still report 9,900,000.
    auto again = sign_in(player.password);
    EXPECT_FALSE(logic.rooms.seat_of(player.id)) << "stood up";
    EXPECT_EQ(again["Money"], 10'000'000);
}

TEST_F(WebApiTest, CheckDualLoginCodes) {
    auto first = sign_in(player.password)["Token"].get<std::string>();
    EXPECT_EQ(check(first, 1)["retCode"], 1);
    // The token is valid here but the email is another's, hence -403. A missing or unknown token
    // gives -401 instead.
    EXPECT_EQ(check(first, 1, "someone@else")["retCode"], -403);
    EXPECT_EQ(post("Login/CheckDualLogin.php",
                   {{"email", player.email}, {"loginCount", "1"}})["CheckDualLogin"]["retCode"],
              -401);
    EXPECT_EQ(check("forged", 1)["retCode"], -401);

    // With the operator switch off, even a valid session with the right count gets -110. The
    // switch goes back on so that the checks below reach the session codes.
    logic.control.open = false;
    EXPECT_EQ(check(first, 1)["retCode"], -110);
    logic.control.open = true;

    // The second sign-in revokes the first token and raises the login count to 2. The old token
    // answers -109 and not the -401 of a forged one, and the new token needs the count 2 to pass.
    auto second = sign_in(player.password)["Token"].get<std::string>();
    EXPECT_EQ(check(first, 1)["retCode"], -109) << "the revoked session learns why";
    EXPECT_EQ(check(second, 2)["retCode"], 1);
    EXPECT_EQ(check(second, 1)["retCode"], -109) << "a stale login count";
}

TEST_F(WebApiTest, DeveloperEndpointsAreOffUnlessEnabled) {
    auto token = sign_in(player.password)["Token"].get<std::string>();
    WebRequest request{WebMethod::Post, "Player_Delete/DeletePlayer.php", {{"email", player.email}}, token};
    // The request carries a valid token, so the 404 comes from the setting alone, and the account
    // must still exist afterwards.
    EXPECT_EQ(handled(web, request).status, 404);
    EXPECT_TRUE(logic.store->find_account(player.id));

    // This second API shares the same accounts, so the token issued through the first one is valid
    // here too. The forged token goes first because the accepted call deletes the account.
    WebApi developer(WebApiSettings{true}, logic.accounts, logic.control);
    request.bearer_token = "forged";
    EXPECT_EQ(Json::parse(handled(developer, request).body)["DeletePlayer"]["retCode"], -401);
    request.bearer_token = token;
    EXPECT_EQ(Json::parse(handled(developer, request).body)["DeletePlayer"]["retCode"], 1);
    EXPECT_FALSE(logic.store->find_account(player.id));
}

TEST_F(WebApiTest, SheddingAnswersPlainText) {
    auto shed = WebApi::shed_load();
    EXPECT_EQ(shed.content_type, "text/plain");
    EXPECT_EQ(shed.body, "Please try again later.");
    // An unknown path and a known path asked with the wrong method both give 404.
    EXPECT_EQ(handled(web, {WebMethod::Post, "Nowhere.php", {}, std::nullopt}).status, 404);
    EXPECT_EQ(handled(web, {WebMethod::Get, "Login/AppLogin.php", {}, std::nullopt}).status, 404);
}

} // namespace
} // namespace holdem::server::testing

namespace holdem::server::testing {
namespace {

TEST_F(WebApiTest, AccountEndpointsAnswerOnlyForTheTokensAccount) {
    // The handler receives the account that the token belongs to, so "owner" shows whom the API
    // resolved, and a refused call has no such member.
    web.add_account_endpoint("PlayerGameLog/LoadHoldemLog.php", "LoadHoldemLog",
                             [](const Account& account, const FormFields&) {
                                 return Json{{"retCode", 1}, {"owner", account.player_name}};
                             });
    auto token = sign_in(player.password)["Token"].get<std::string>();
    auto call = [&](std::optional<std::string> bearer, const std::string& email) {
        return post("PlayerGameLog/LoadHoldemLog.php", {{"email", email}},
                    std::move(bearer))["LoadHoldemLog"];
    };
    EXPECT_EQ(call(token, player.email)["owner"], "Player");
    EXPECT_EQ(call(std::nullopt, player.email)["retCode"], -401);
    EXPECT_EQ(call(token, "other@test.local")["retCode"], -403);

    // Every field that names an account must name the token's; an empty one names nobody.
    const auto other = logic.add_account("Other");
    const auto own_uuid = logic.store->find_account(player.id)->unique_id;
    const auto other_uuid = logic.store->find_account(other.id)->unique_id;
    // Identifiers are compared as exact text: the player's own ID followed by a space is refused.
    // One foreign field is enough for -403 even beside a field that matches, whichever comes
    // first.
    const struct {
        FormFields fields;
        int code;
    } cases[] = {
        {{{"uuid", own_uuid}}, 1},
        {{{"uuid", other_uuid}}, -403},
        {{{"ID", std::to_string(player.id)}}, 1},
        {{{"ID", std::to_string(other.id)}}, -403},
        {{{"ID", std::to_string(player.id) + " "}}, -403},
        {{{"uuid", ""}, {"ID", ""}}, 1},
        {{{"email", player.email}, {"ID", std::to_string(other.id)}}, -403},
        {{{"uuid", own_uuid}, {"email", other.email}}, -403},
    };
    for (const auto& c : cases) {
        auto answer = post("PlayerGameLog/LoadHoldemLog.php", c.fields, token)["LoadHoldemLog"];
        EXPECT_EQ(answer["retCode"], c.code) << c.fields.front().name << "=" << c.fields.front().value;
    }
    // The built-in dual-login check applies the same rule to the ID field, with no email in the
    // form.
    EXPECT_EQ(post("Login/CheckDualLogin.php", {{"ID", std::to_string(other.id)}, {"loginCount", "1"}},
                   token)["CheckDualLogin"]["retCode"],
              -403);
    sign_in(player.password);
    EXPECT_EQ(call(token, player.email)["retCode"], -401) << "a revoked token is refused";
}

TEST_F(WebApiTest, ViewMessageListsTheCallersMailWithItsReadState) {
    add_lobby_endpoints(web, logic.lobby);
    auto token = sign_in(player.password)["Token"].get<std::string>();
    const auto uuid = logic.store->find_account(player.id)->unique_id;
    auto view = [&](const std::string& form_uuid) {
        return post("Message/ViewMessage.php", {{"uuid", form_uuid}}, token)["ViewMessage"];
    };
    // An empty mailbox still answers with retCode 1 and an empty array, not with a missing member.
    EXPECT_EQ(view(uuid), (Json{{"retCode", 1}, {"Message", Json::array()}}));

    const std::int64_t sent = logic.clock.unix_seconds();
    // The command takes an email or an account number, then the subject, then the text after "|".
    // The doubled backslash puts a backslash and an "n" in the command, and the detail must come
    // back with those two characters, not a line break.
    ASSERT_TRUE(logic.admin.execute("mail " + player.email + " Welcome | First line\\nsecond line").ok);
    // Moving the clock gives the two mails different times, and the newer one is listed first:
    // "Second" is at index 0 and "Welcome" at index 1.
    logic.clock.advance(std::chrono::minutes(1));
    ASSERT_TRUE(logic.admin.execute("mail " + std::to_string(player.id) + " Second").ok);
    const auto other = logic.add_account("Other");
    ASSERT_TRUE(logic.admin.execute("mail " + other.email + " Not yours | x").ok);

    const auto box = view(uuid);
    EXPECT_EQ(box["retCode"], 1);
    ASSERT_EQ(box["Message"].size(), 2u);
    const auto& first = box["Message"][1];
    EXPECT_EQ(first["Message_Subject"], "Welcome");
    EXPECT_EQ(first["Message_Detail"], "First line\\nsecond line");
    EXPECT_EQ(first["PlayerName"], "Operator");
    EXPECT_EQ(first["isRead"], 0);
    EXPECT_EQ(first["Message_Date"], mail_time_text(sent, {}));
    // A mail expires 30 days after it was sent, 30 * 24 * 3600 = 2,592,000 seconds.
    EXPECT_EQ(first["Message_Expire"], mail_time_text(sent + 30 * 24 * 3600, {}));
    EXPECT_TRUE(first["Message_Num"].is_number());
    EXPECT_EQ(box["Message"][0]["Message_Subject"], "Second");
    // The command for this mail had no "|", which leaves the detail empty while the subject is
    // kept.
    EXPECT_EQ(box["Message"][0]["Message_Detail"], "");

    EXPECT_EQ(view(logic.store->find_account(other.id)->unique_id)["retCode"], -403);
    EXPECT_EQ(post("Message/ViewMessage.php", {{"uuid", uuid}})["ViewMessage"]["retCode"], -401);
}

} // namespace
} // namespace holdem::server::testing
