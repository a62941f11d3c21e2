#pragma once

#include "client/core/config/endpoints.h"
#include "client/core/http.h"
#include "client/core/scene/component.h"

namespace holdem::core {

// A developer check that posts a recorded loss to the test server's playing-limit endpoint when
// its scene starts. It does nothing unless the developer tools setting is on, so a shipped scene
// that still carries it never touches a player's limits.
class testtext : public Component {
public:
    testtext(HttpClient& http, const EndpointSettings& settings);

    // Sends the request (when allowed); the answer's "Player_Limit" is read and not used.
    void Start();

private:
    HttpClient& m_http;
    DeveloperTools m_tools;
    std::string m_url;
};

} // namespace holdem::core
