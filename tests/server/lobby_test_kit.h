/*
 * Runs web requests through the game logic inside the test process, with no socket or server
 * program. A test gets a signed-in account from the logic, passes its token along with a path and
 * form, and receives the unwrapped answer. Logic and web API share one set of accounts, so a
 * change made through either is seen by the other.
 */
#pragma once

// The game logic with the web API and the lobby's endpoints, and calls made as a client makes them.

#include "common/protocol/endpoints.h"
#include "server/web/lobby_endpoints.h"
#include "server/web/web_api.h"
#include "tests/server/fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace holdem::server::testing {

class LobbyWeb : public ::testing::Test {
protected:
    LobbyWeb() : web(WebApiSettings{}, logic.accounts, logic.control) {
        add_lobby_endpoints(web, logic.lobby);
    }

    // The content of the answer's operation member, as the token's account.
    Json call(const DemoAccount& caller, std::string_view path, FormFields fields = {}) {
        return call_with(caller.token, path, std::move(fields));
    }
    // Takes the token separately, so a test can also send none or a wrong one.
    Json call_with(std::optional<std::string> token, std::string_view path, FormFields fields = {}) {
        std::optional<WebResponse> response;
        // The callback writes to a local that is read right after, so the answer has to arrive
        // before handle returns.
        web.handle({WebMethod::Post, std::string(path), std::move(fields), std::move(token)},
                   [&](WebResponse answer) { response = std::move(answer); });
        EXPECT_TRUE(response && response->status == 200) << path;
        if (!response)
            return {};
        const Json body = Json::parse(response->body, nullptr, false);
        return body.value(std::string(protocol::find_endpoint(path)->answer), Json());
    }
    Json sign_in(const DemoAccount& account) {
        std::optional<WebResponse> response;
        web.handle({WebMethod::Post,
                    protocol::path::AppLogin,
                    {{"email", account.email}, {"password", account.password}},
                    std::nullopt},
                   [&](WebResponse answer) { response = std::move(answer); });
        return response ? Json::parse(response->body)["app_login"] : Json();
    }
    std::string uuid_of(const DemoAccount& account) {
        return logic.store->find_account(account.id)->unique_id;
    }

    // Must stay declared above web: members are built in this order, and web's constructor is
    // given parts of logic.
    GameLogic logic;
    WebApi web;
};

} // namespace holdem::server::testing
