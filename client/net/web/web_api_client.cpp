#include "client/net/web/web_api_client.h"

#include "client/core/session/game_data.h"
#include "client/net/web/retry_rule.h"
#include "client/net/web/web_log_line.h"
#include "common/log.h"
#include "common/sio/json_guard.h"

#include <memory>

namespace holdem::net {

namespace {

WebApiClient* g_instance = nullptr;

} // namespace

WebApiClient::WebApiClient(core::HttpClient& http, core::GameData& game_data)
    : m_http(http), m_game_data(game_data) {
    g_instance = this;
}

WebApiClient::~WebApiClient() {
    if (g_instance == this)
        g_instance = nullptr;
}

WebApiClient* WebApiClient::instance() {
    return g_instance;
}

core::HttpRequest WebApiClient::make_request(const std::string& url,
                                             const std::optional<core::HttpForm>& form) const {
    core::HttpRequest request{url, form, {}};
    if (m_game_data.Token && !m_game_data.Token->empty())
        request.headers.push_back({"Authorization", "Bearer " + *m_game_data.Token});
    return request;
}

core::Sequence WebApiClient::ServerCommunication(std::string url, std::optional<core::HttpForm> form,
                                                 WebCallback callback) {
    RetryBackoff backoff;
    // Shared with the transport's callback, which may arrive after this sequence has stopped.
    std::shared_ptr<std::optional<core::HttpResponse>> arrived;
    for (;;) {
        arrived = std::make_shared<std::optional<core::HttpResponse>>();
        m_http.send(make_request(url, form),
                    [arrived](core::HttpResponse response) { *arrived = std::move(response); });
        // The local above keeps the answer alive for as long as this wait lasts.
        co_await core::wait_until([answer = arrived.get()] { return answer->has_value(); });
        if (!(*arrived)->error.empty())
            log_warning(url + " : " + (*arrived)->error);
        if (!asks_to_retry((*arrived)->body))
            break;
        co_await core::wait_real_seconds(backoff.next_delay());
    }

    // Answers pass the same bounds as realtime frames, so a hostile body cannot stall the frame loop.
    std::optional<Json> answer = sio::parse_json((*arrived)->body);
    if (answer && answer->is_null())
        answer.reset();
    log_info(web_log_line(url, answer, m_game_data.Token));
    if (answer && callback)
        callback(*answer);
}

} // namespace holdem::net
