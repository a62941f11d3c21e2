/*
 * Answers web calls with a failure and leaves sockets unopened. A failure's callback goes to the
 * post function given to deliver_through(), or is kept in m_waiting until there is one, so calls
 * made early still get their answer.
 */
#include "client/app/qt/offline_network.h"

#include <utility>

namespace holdem::app {
namespace {

constexpr const char* no_network = "screenshots reach no server";

class NoDownload final : public core::Download {
public:
    int progress() const override { return -1; }
    void cancel() override {}
};

class NeverOpens final : public core::WebSocketConnection {
public:
    void send(sio::Frame) override {}
    void close() override {}
};

} // namespace

void OfflineHttpClient::send(core::HttpRequest, core::HttpCallback on_done) {
    fail([on_done = std::move(on_done)] {
        on_done(core::HttpResponse{.status = 0, .body = {}, .error = no_network});
    });
}

std::shared_ptr<core::Download> OfflineHttpClient::download(core::DownloadRequest,
                                                            core::DownloadCallback on_done) {
    fail([on_done = std::move(on_done)] {
        on_done(core::DownloadResult{.outcome = core::DownloadOutcome::Failed, .error = no_network});
    });
    return std::make_shared<NoDownload>();
}

void OfflineHttpClient::deliver_through(core::PostToFrame post) {
    m_post = std::move(post);
    // m_post is set and the list emptied before the loop, so a call that fails while callbacks are
    // being handed over goes straight to m_post and cannot disturb the iteration.
    for (auto& callback : std::exchange(m_waiting, {}))
        m_post(std::move(callback));
}

void OfflineHttpClient::fail(std::function<void()> callback) {
    if (m_post)
        m_post(std::move(callback));
    else
        m_waiting.push_back(std::move(callback));
}

// The handlers are dropped, so neither an opening nor an error is reported.
std::unique_ptr<core::WebSocketConnection> OfflineWebSocketConnector::connect(std::string,
                                                                              core::WebSocketHandlers) {
    return std::make_unique<NeverOpens>();
}

} // namespace holdem::app
