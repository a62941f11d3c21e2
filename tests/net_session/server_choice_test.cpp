/*
 * Checks that choosing a server returns the configured realtime address and stores the configured
 * web base in the session state, whichever way the flag is set. core::Server::configure has to run
 * first, since choose_server is not handed the settings.
 */
#include "client/core/config/endpoints.h"
#include "client/core/session/game_data.h"
#include "client/core/session/server.h"
#include "client/net/session/server_choice.h"

#include <gtest/gtest.h>

namespace holdem::net {
namespace {

TEST(ServerChoice, TakesTheConfiguredPairEitherWay) {
    core::EndpointSettings settings;
    settings.web_base = "http://127.0.0.1:9000/RevevuVav/";
    settings.realtime_url = "ws://127.0.0.1:10715/socket.io/?EIO=4&transport=websocket";
    core::Server::configure(settings);

    core::GameData data;
    EXPECT_EQ(choose_server(data, false), settings.realtime_url);
    EXPECT_EQ(data.Sever, std::optional<std::string>(settings.web_base));

    // A fresh state, so the stored address can only come from this second call.
    core::GameData production;
    EXPECT_EQ(choose_server(production, true), settings.realtime_url);
    EXPECT_EQ(production.Sever, std::optional<std::string>(settings.web_base));
}

} // namespace
} // namespace holdem::net
