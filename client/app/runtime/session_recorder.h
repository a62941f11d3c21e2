#pragma once

// "--record=FILE" of the headless client: the transports it talks through are wrapped so that the
// whole conversation (the events it emits, the events the realtime server sends, each web call
// with its answer) is written, in the order it happened, as a recording that the tests' scripted
// server plays back (docs/test-kit.md). Passwords, PINs, session tokens, e-mail addresses and
// unique account ids are written as "****".

#include "client/core/http.h"
#include "client/core/websocket.h"
#include "common/json_text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace holdem::app {

class SessionRecorder {
public:
    SessionRecorder(std::filesystem::path file, core::HttpClient& http, core::WebSocketConnector& websockets);
    ~SessionRecorder(); // save()

    // What the client is given to talk through.
    core::HttpClient& http();
    core::WebSocketConnector& websockets();
    // Endpoints are recorded relative to this ("Login/AppLogin.php").
    void set_web_base(std::string base);
    // When set, every step records the frame it happened in ("frame"); empty: none.
    void set_frame_clock(std::function<std::uint64_t()> clock);
    // Writes what has been recorded so far; false when the file cannot be written.
    bool save() const;

    struct Steps;

private:
    class Http;
    class Connector;

    std::filesystem::path m_file;
    std::shared_ptr<Steps> m_steps;
    std::unique_ptr<Http> m_http;
    std::unique_ptr<Connector> m_connector;
};

} // namespace holdem::app
