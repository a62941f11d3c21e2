/*
 * Sets the endpoint pairs in two steps: configure() empties the production pair, so Init() must
 * follow it to refill them.
 */
#include "client/core/session/server.h"

#include "client/core/config/endpoints.h"

namespace holdem::core {

void Server::configure(const EndpointSettings& settings) {
    IP.clear();
    AWS_Url.clear();
    AWS_Server_Url.clear();
    TEST_Url = settings.web_base;
    TEST_Server_Url = settings.realtime_url;
}

void Server::Init() {
    AWS_Url = TEST_Url;
    AWS_Server_Url = TEST_Server_Url;
}

} // namespace holdem::core
