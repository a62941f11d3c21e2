#pragma once

// The client's realtime server and web API in one fake, for frame-driven tests. A test either
// drives it by hand (deliver an event now, answer an endpoint with canned JSON) or plays a recorded
// conversation into it; either way it records what the client emitted and which calls it made.
//
// Playing a recording: each frame, the server's events and web answers are handed over in their
// recorded order, but never ahead of the client: a recorded client emit waits until the client
// has emitted that event (one more time than the emits already matched), a recorded connection
// waits until the client has connected once more than the connections matched, a recorded web call
// waits until the client has called that endpoint, and is then answered.

#include "client/core/frame/frame_loop.h"
#include "client/core/http.h"
#include "client/core/realtime.h"
#include "common/json_text.h"
#include "tests/support/scripted/recording.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace holdem::test_support {

struct Emitted {
    std::string event;
    Json payload;
};

class ScriptedServer final : public core::Realtime, public core::HttpClient {
public:
    explicit ScriptedServer(core::FrameLoop& loop);

    // --- realtime
    void connect(std::string url) override;
    void close() override;
    bool connected() const override { return is_connected; }
    void emit(std::string_view event, Json payload) override;
    void on(std::string event, core::RealtimeHandler handler) override;
    void off(std::string_view event) override;

    // Runs the event's handlers now, on the caller's frame.
    void deliver(const std::string& event, const Json& payload = Json::object());
    std::vector<std::string> emitted_names() const;

    bool is_connected = true;
    int close_count = 0;
    int connect_count = 0;
    std::vector<std::string> connect_urls;
    std::vector<Emitted> emitted;

    // --- web
    // A call is answered at once by the first entry whose endpoint its URL ends with: `replies`
    // (a whole response: an error status, a transport error), then `answers` (status 200 with
    // that body). A call neither answers stays open until answer_waiting() or a recording does.
    void send(core::HttpRequest request, core::HttpCallback on_done) override;
    std::shared_ptr<core::Download> download(core::DownloadRequest request,
                                             core::DownloadCallback on_done) override;

    int count(std::string_view endpoint) const;
    // Answers the oldest open call to the endpoint; false when none is open.
    bool answer_waiting(std::string_view endpoint, const core::HttpResponse& response);
    int waiting_calls() const { return static_cast<int>(m_waiting.size()); }

    std::map<std::string, std::string> answers;
    std::map<std::string, core::HttpResponse> replies;
    std::vector<core::HttpRequest> requests;

    // --- playback
    void play(Recording recording);
    bool finished() const { return m_next_step >= m_recording.steps.size(); }
    // The step playback waits for ("client emits X", "web call Y"), for failure messages.
    std::string waiting_for() const;

private:
    struct WaitingCall {
        std::string url;
        core::HttpCallback on_done;
    };

    void advance();
    bool client_has_emitted(const std::string& event);

    std::map<std::string, std::vector<core::RealtimeHandler>, std::less<>> m_handlers;
    std::deque<WaitingCall> m_waiting;
    Recording m_recording;
    std::size_t m_next_step = 0;
    std::map<std::string, std::size_t, std::less<>> m_matched_emits;
    int m_matched_connects = 0;
    core::Subscription m_playback;
};

} // namespace holdem::test_support
