/*
 * Selects the web API base and the realtime URL together, storing the first and returning the
 * second.
 */
#include "client/net/session/server_choice.h"

#include "client/core/session/game_data.h"
#include "client/core/session/server.h"

namespace holdem::net {

std::string choose_server(core::GameData& data, bool aws_url_connect) {
    using core::Server;
    if (aws_url_connect) {
        Server::Init();
        data.Sever = Server::AWS_Url;
        return Server::AWS_Server_Url;
    }
    // Each URL falls back separately, so a lone TEST_Url is paired with AWS_Server_Url.
    data.Sever = Server::TEST_Url.empty() ? Server::AWS_Url : Server::TEST_Url;
    return Server::TEST_Server_Url.empty() ? Server::AWS_Server_Url : Server::TEST_Server_Url;
}

} // namespace holdem::net
