#pragma once

#include "client/core/http.h"
#include "client/platform/http/http_settings.h"

#include <memory>
#include <thread>

namespace holdem::platform {

// libcurl on one worker thread driving every transfer at once; finished results are handed
// to the frame thread through `post`. An HTTP error status is an answer like any other for
// calls (its body is handed on); for downloads it is a failure.
class CurlHttpClient final : public core::HttpClient {
public:
    CurlHttpClient(HttpSettings settings, core::PostToFrame post);
    ~CurlHttpClient() override;

    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void send(core::HttpRequest request, core::HttpCallback on_done) override;
    std::shared_ptr<core::Download> download(core::DownloadRequest request,
                                             core::DownloadCallback on_done) override;

    struct Shared;

private:
    HttpSettings m_settings;
    core::PostToFrame m_post;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

} // namespace holdem::platform
