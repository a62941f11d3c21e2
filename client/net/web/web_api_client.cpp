/*
 * Turns web API calls into sequences that send a request, wait for the transport to fill a shared
 * slot and hand the result to a callback. ServerCommunication repeats a call while the server asks
 * for it, then lets outcome_of sort the last response into a JSON answer or a failure, and logs
 * either one before the callback runs. FetchBytes uses the same slot and wait but passes the raw
 * response on.
 */
#include "client/net/web/web_api_client.h"

#include "client/core/session/game_data.h"
#include "client/net/web/retry_rule.h"
#include "client/net/web/web_log_line.h"
#include "common/log.h"
#include "common/sio/json_guard.h"

#include <memory>
#include <variant>

namespace holdem::net {

namespace {

std::variant<Json, WebCallFailure> outcome_of(const core::HttpResponse& response) {
    // The transport error is tested before the status: an answer cut off halfway may carry status
    // 200 and still counts as unreachable.
    if (!response.error.empty() || response.status == 0)
        return WebCallFailure{WebFailure::Unreachable, response.status, response.error};
    if (response.status < 200 || response.status > 299)
        return WebCallFailure{WebFailure::HttpStatus, response.status, {}};
    // Answers pass the same bounds as realtime frames, so a hostile body cannot stall the frame loop.
    auto parsed = sio::parse_json(response.body);
    // A 2xx answer with an empty body, such as a 204, also ends here, since empty text is no JSON
    // value.
    if (!parsed || parsed->is_null())
        return WebCallFailure{WebFailure::NotJson, response.status, {}};
    return std::move(*parsed);
}

} // namespace

WebApiClient::WebApiClient(core::HttpClient& http, core::GameData& game_data)
    : m_http(http), m_game_data(game_data) {}

WebApiClient::~WebApiClient() = default;

core::HttpRequest WebApiClient::make_request(const std::string& url,
                                             const std::optional<core::HttpForm>& form) const {
    core::HttpRequest request{url, form, {}};
    // The token is read on every call, so a repeated request carries the one that is current at
    // that moment.
    if (m_game_data.Token && !m_game_data.Token->empty())
        request.headers.push_back({"Authorization", "Bearer " + *m_game_data.Token});
    return request;
}

core::Sequence WebApiClient::ServerCommunication(std::string url, std::optional<core::HttpForm> form,
                                                 WebCallback callback, WebFailureCallback on_failure) {
    RetryBackoff backoff;
    // Shared with the transport's callback, which may arrive after this sequence has stopped.
    std::shared_ptr<std::optional<core::HttpResponse>> arrived;
    for (;;) {
        // Each round needs a new slot: the old one already holds a value and would end the next
        // wait at once.
        arrived = std::make_shared<std::optional<core::HttpResponse>>();
        m_http.send(make_request(url, form),
                    [arrived](core::HttpResponse response) { *arrived = std::move(response); });
        // The local above keeps the answer alive for as long as this wait lasts.
        co_await core::wait_until([answer = arrived.get()] { return answer->has_value(); });
        // Tested before the status, so a busy text sent with an error status is repeated too. The
        // number of repeats has no limit.
        if (!asks_to_retry((*arrived)->body))
            break;
        // The pauses run 0.1, 0.2, 0.4, 0.8, 1.6 and then 2.0 seconds for each further repeat.
        co_await core::wait_real_seconds(backoff.next_delay());
    }

    auto outcome = outcome_of(**arrived);
    if (auto* failure = std::get_if<WebCallFailure>(&outcome)) {
        log_warning(web_failure_line(url, *failure));
        if (on_failure)
            on_failure(*failure);
        co_return;
    }
    // Refers into the local outcome, so the reference given to the callback ends with this
    // sequence.
    const Json& answer = std::get<Json>(outcome);
    log_info(web_log_line(url, answer, m_game_data.Token));
    if (callback)
        callback(answer);
}

core::Sequence WebApiClient::FetchBytes(std::string url,
                                        std::function<void(const core::HttpResponse&)> on_done) {
    auto arrived = std::make_shared<std::optional<core::HttpResponse>>();
    m_http.send({url, std::nullopt, {}},
                [arrived](core::HttpResponse response) { *arrived = std::move(response); });
    co_await core::wait_until([answer = arrived.get()] { return answer->has_value(); });
    // Also called when the transport failed; the receiver has to look at the response's error and
    // status.
    if (on_done)
        on_done(**arrived);
}

std::shared_ptr<core::Download> WebApiClient::DownloadFile(core::DownloadRequest request,
                                                           core::DownloadCallback on_done) {
    return m_http.download(std::move(request), std::move(on_done));
}

} // namespace holdem::net
