#pragma once

#include "client/core/http.h"
#include "client/core/websocket.h"

#include <functional>
#include <memory>
#include <vector>

namespace holdem::app {

// Transports that reach nobody, for screenshots: a picture must neither depend on nor touch a
// server that happens to listen on this machine. A web call fails in a later frame, as a refused
// connection would; a realtime connection never opens.
class OfflineHttpClient final : public core::HttpClient {
public:
    void send(core::HttpRequest request, core::HttpCallback on_done) override;
    std::shared_ptr<core::Download> download(core::DownloadRequest request,
                                             core::DownloadCallback on_done) override;

    // From now on failures reach the frame thread through `post` (the runtime's web lane);
    // those of calls made before are handed over at once.
    void deliver_through(core::PostToFrame post);

private:
    void fail(std::function<void()> callback);

    core::PostToFrame m_post;
    std::vector<std::function<void()>> m_waiting;
};

class OfflineWebSocketConnector final : public core::WebSocketConnector {
public:
    std::unique_ptr<core::WebSocketConnection> connect(std::string url,
                                                       core::WebSocketHandlers handlers) override;
};

} // namespace holdem::app
