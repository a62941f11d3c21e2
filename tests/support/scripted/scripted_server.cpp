/*
 * Fakes the realtime connection and the web API, and logs the client's connections, emits and web
 * requests as they come in. Handlers registered with on() run when deliver() is called, by a test
 * or by playback. Web calls without a prepared reply wait in m_waiting until answer_waiting()
 * completes them. play() loads a recording, and advance(), registered with the frame loop, works
 * through it until a step needs something the client has not done yet.
 */
#include "tests/support/scripted/scripted_server.h"

#include <algorithm>

namespace holdem::test_support {

// m_playback is declared last, so the other members exist before advance() is registered, and it
// is destroyed before them.
ScriptedServer::ScriptedServer(core::FrameLoop& loop) : m_playback(loop.add_update([this] { advance(); })) {}

void ScriptedServer::connect(std::string url) {
    ++connect_count;
    connect_urls.push_back(std::move(url));
    is_connected = true;
}

void ScriptedServer::close() {
    ++close_count;
    is_connected = false;
}

void ScriptedServer::emit(std::string_view event, Json payload) {
    emitted.push_back({std::string(event), std::move(payload)});
}

void ScriptedServer::on(std::string event, core::RealtimeHandler handler) {
    m_handlers[std::move(event)].push_back(std::move(handler));
}

void ScriptedServer::off(std::string_view event) {
    if (auto found = m_handlers.find(event); found != m_handlers.end())
        m_handlers.erase(found);
}

void ScriptedServer::deliver(const std::string& event, const Json& payload) {
    auto found = m_handlers.find(event);
    // With no handler registered the event is dropped, not queued, so during playback a handler
    // must be in place before its step is reached.
    if (found == m_handlers.end())
        return;
    // A handler may register or remove handlers while it runs.
    for (auto handlers = found->second; auto& handler : handlers)
        handler(payload);
}

std::vector<std::string> ScriptedServer::emitted_names() const {
    std::vector<std::string> names;
    for (const auto& e : emitted)
        names.push_back(e.event);
    return names;
}

void ScriptedServer::send(core::HttpRequest request, core::HttpCallback on_done) {
    requests.push_back(request);
    // The map is walked in sorted order: for a URL ending in "Login/AppLogin.php", an entry
    // "AppLogin.php" is found before "Login/AppLogin.php". The callback runs before send()
    // returns.
    for (const auto& [endpoint, reply] : replies)
        if (request.url.ends_with(endpoint)) {
            on_done(reply);
            return;
        }
    for (const auto& [endpoint, body] : answers)
        if (request.url.ends_with(endpoint)) {
            on_done(core::HttpResponse{200, body, {}});
            return;
        }
    m_waiting.push_back({request.url, std::move(on_done)});
}

std::shared_ptr<core::Download> ScriptedServer::download(core::DownloadRequest, core::DownloadCallback) {
    return {};
}

int ScriptedServer::count(std::string_view endpoint) const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [endpoint](const auto& request) {
        return request.url.ends_with(endpoint);
    }));
}

bool ScriptedServer::answer_waiting(std::string_view endpoint, const core::HttpResponse& response) {
    const auto call =
        std::find_if(m_waiting.begin(), m_waiting.end(),
                     [endpoint](const WaitingCall& waiting) { return waiting.url.ends_with(endpoint); });
    if (call == m_waiting.end())
        return false;
    // The callback is taken out and its entry erased before it runs, because it may send another
    // call, which changes m_waiting.
    auto on_done = std::move(call->on_done);
    m_waiting.erase(call);
    on_done(response);
    return true;
}

void ScriptedServer::play(Recording recording) {
    m_recording = std::move(recording);
    m_next_step = 0;
    m_matched_emits.clear();
    // Earlier connections count as matched, so the first connect step needs a new one. The emit
    // counts start at zero instead, so an emit logged before play() can satisfy a step.
    m_matched_connects = connect_count;
}

std::string ScriptedServer::waiting_for() const {
    if (finished())
        return "nothing: the recording has been played";
    const RecordedStep& step = m_recording.steps[m_next_step];
    const std::string position = "step " + std::to_string(m_next_step + 1) + ": ";
    switch (step.kind) {
    case StepKind::ClientConnects:
        return position + "the client to connect";
    case StepKind::ClientEmits:
        return position + "the client to emit \"" + step.name + "\"";
    case StepKind::WebCall:
        return position + "the client to call " + step.name;
    case StepKind::ServerSends:
        break;
    }
    return position + "the next frame to send \"" + step.name + "\"";
}

// Compares the logged emits of this name with those that earlier steps used up. With two logged
// and one matched it returns true and raises the match to two; the next call then needs a third
// emit. Success changes the count, so call it once per step.
bool ScriptedServer::client_has_emitted(const std::string& event) {
    const auto total = static_cast<std::size_t>(std::count_if(
        emitted.begin(), emitted.end(), [&event](const Emitted& e) { return e.event == event; }));
    std::size_t& matched = m_matched_emits[event];
    if (total <= matched)
        return false;
    ++matched;
    return true;
}

void ScriptedServer::advance() {
    while (!finished()) {
        const RecordedStep& step = m_recording.steps[m_next_step];
        switch (step.kind) {
        case StepKind::ClientConnects:
            if (connect_count <= m_matched_connects)
                return;
            ++m_matched_connects;
            break;
        case StepKind::ClientEmits:
            if (!client_has_emitted(step.name))
                return;
            break;
        case StepKind::WebCall:
            // The callback runs inside this call, so an emit it makes can satisfy the following
            // step in the same frame.
            if (!answer_waiting(step.name, step.answer))
                return;
            break;
        case StepKind::ServerSends:
            deliver(step.name, step.payload);
            break;
        }
        // Reached only when the step is done; a return above leaves the same step to be tried on
        // the next frame.
        ++m_next_step;
    }
}

} // namespace holdem::test_support
