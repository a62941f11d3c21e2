#pragma once

#include "client/core/http.h"
#include "client/core/websocket.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace holdem::app {

// Transports that reach nobody, for screenshots: a picture must neither depend on nor touch a
// server that happens to listen on this machine. A web call fails in a later frame, as a refused
// connection would, unless a scenario has given its endpoint an answer; a realtime connection
// never opens unless a scenario delivers an event through it.
class OfflineHttpClient final : public core::HttpClient {
public:
    void send(core::HttpRequest request, core::HttpCallback on_done) override;
    std::shared_ptr<core::Download> download(core::DownloadRequest request,
                                             core::DownloadCallback on_done) override;

    // From now on a call whose URL ends with `endpoint` is answered with `body` (status 200), in a
    // later frame as the others. A later answer for the same endpoint replaces it.
    void answer(std::string endpoint, std::string body);

    // From now on failures reach the frame thread through `post` (the runtime's web lane);
    // those of calls made before are handed over at once.
    void deliver_through(core::PostToFrame post);

private:
    void later(std::function<void()> callback);

    core::PostToFrame m_post;
    std::vector<std::function<void()>> m_waiting;
    std::vector<std::pair<std::string, std::string>> m_answers;
};

class OfflineWebSocketConnector final : public core::WebSocketConnector {
public:
    std::unique_ptr<core::WebSocketConnection> connect(std::string url,
                                                       core::WebSocketHandlers handlers) override;

    // Hands the event to the client's newest connection at once, as a server would send it: a
    // connection not yet open is opened first (the handshake of a server that never pings) and
    // its namespace accepted. False, with the reason, when the client has no connection asking.
    bool deliver(std::string_view event, const nlohmann::ordered_json& payload, std::string& error);
    // The client has a connection that is not closed.
    bool connection_asked() const;

    struct Line;

private:
    std::shared_ptr<Line> m_newest;
};

} // namespace holdem::app
