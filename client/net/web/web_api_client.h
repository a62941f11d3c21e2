#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/http.h"
#include "client/net/web/web_failure.h"
#include "common/json_text.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace holdem::core {
struct GameData;
}

namespace holdem::net {

using WebCallback = std::function<void(const Json& answer)>;

using WebFailureCallback = std::function<void(const WebCallFailure& failure)>;

// The one transport of every web API call. A call is a sequence the calling screen starts with
// its own SequenceOwner: when the screen goes, the sequence stops with it and a late answer is
// dropped rather than handed to a controller that no longer exists.
class WebApiClient {
public:
    // Lives for the whole process: running calls refer to it.
    WebApiClient(core::HttpClient& http, core::GameData& game_data);
    ~WebApiClient();
    WebApiClient(const WebApiClient&) = delete;
    WebApiClient& operator=(const WebApiClient&) = delete;

    // url: `GameData.Sever` followed by the endpoint path. No form: a GET; otherwise a multipart
    // POST with the fields in list order. Every call that runs to its end calls exactly one of
    // the two: `callback` with the parsed answer (a 2xx status and a JSON value other than
    // null), or `on_failure`. After sign-in the request carries "Authorization: Bearer <token>".
    core::Sequence ServerCommunication(std::string url, std::optional<core::HttpForm> form,
                                       WebCallback callback, WebFailureCallback on_failure = {});

    // Files of the update host, which answer before sign-in: no token goes with them.
    // The answer's exact bytes, whatever its status.
    core::Sequence FetchBytes(std::string url, std::function<void(const core::HttpResponse&)> on_done);
    // Exact bytes to the destination (through a ".part" file), at most `max_bytes` of them.
    std::shared_ptr<core::Download> DownloadFile(core::DownloadRequest request,
                                                 core::DownloadCallback on_done);

private:
    core::HttpRequest make_request(const std::string& url, const std::optional<core::HttpForm>& form) const;

    core::HttpClient& m_http;
    core::GameData& m_game_data;
};

} // namespace holdem::net
