/*
 * Posts one fixed form to the Player_Limit page under the test web base and logs the answer. Start
 * checks the tools setting before it builds the request, and the reply arrives later in a
 * callback.
 */
#include "client/core/startup/developer_test.h"

#include "common/json_text.h"
#include "common/log.h"

namespace holdem::core {

testtext::testtext(HttpClient& http, const EndpointSettings& settings)
    : m_http(http), m_tools(settings.developer_tools),
      m_url(settings.test_web_base + "Limit/Player_Limit.php") {}

void testtext::Start() {
    if (m_tools != DeveloperTools::On)
        return;
    HttpRequest request;
    request.url = m_url;
    request.form = HttpForm{{"ID", "1"}, {"Money", "50000"}};
    // The callback captures nothing, so it does not depend on this component still existing when
    // the reply comes.
    m_http.send(std::move(request), [](HttpResponse response) {
        if (response.status == 0 || !response.error.empty()) {
            log_error("PHP CallBack Erorr");
            return;
        }
        // With exceptions turned off, a malformed body yields a discarded value instead of
        // throwing.
        Json answer = Json::parse(response.body, nullptr, false);
        log_debug("Player_Limit: " + json_text(answer, "Player_Limit"));
    });
}

} // namespace holdem::core
