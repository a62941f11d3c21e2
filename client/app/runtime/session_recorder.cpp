/*
 * Records the client's web requests and realtime events as a list of JSON steps and writes them to
 * a file when the recorder is destroyed. Http and Connector wrap the real transports, note what
 * passes and hand it on unchanged. They share one Steps object with their callbacks, so a late
 * answer still has somewhere to go after the recorder is gone. Form fields, JSON answers and event
 * payloads pass through redacted() before they are stored.
 */
#include "client/app/runtime/session_recorder.h"

#include "client/app/runtime/socket_event.h"
#include "common/log.h"
#include "common/sio/socket_packet.h"

#include <array>
#include <fstream>

namespace holdem::app {
namespace {

// Secrets, and what identifies the person behind an account (the e-mail address it signs in
// with, its unique id). Names, money and cards stay: the screens under test show them.
constexpr std::array secret_members = {"password", "Password", "PSWD", "Token",
                                       "token",    "email",    "uuID", "uuid"};
constexpr const char* hidden = "****";

// The match is exact and case-sensitive, so each spelling needs its own entry in the list.
bool is_secret(std::string_view name) {
    for (std::string_view secret : secret_members)
        if (name == secret)
            return true;
    return false;
}

// Walks arrays and objects to any depth: {"user":{"token":"abc","seat":3}} becomes
// {"user":{"token":"****","seat":3}}. An empty string under a listed name stays empty, which shows
// that no value was given.
Json redacted(Json value) {
    if (value.is_array()) {
        for (auto& item : value)
            item = redacted(std::move(item));
        return value;
    }
    if (!value.is_object())
        return value;
    for (auto& [name, member] : value.items()) {
        if (is_secret(name) && member.is_string() && !member.get_ref<const std::string&>().empty())
            member = hidden;
        else
            member = redacted(std::move(member));
    }
    return value;
}

} // namespace

struct SessionRecorder::Steps {
    Json list = Json::array();
    std::string web_base;
    // Empty until set_frame_clock and again once it is cleared; steps added meanwhile carry no
    // "frame".
    std::function<std::uint64_t()> frame_clock;

    void add(Json step) {
        if (frame_clock)
            step["frame"] = frame_clock();
        list.push_back(std::move(step));
    }
    // The side is the member's name: a server event "x" is stored as {"server":"x","payload":...}.
    void event(const char* side, std::string name, Json payload) {
        add({{side, std::move(name)}, {"payload", redacted(std::move(payload))}});
    }
    // Cuts the base off the front: with base "base/", "base/login" becomes "login". Other
    // addresses, and all of them while no base is set, stay whole.
    std::string endpoint(const std::string& url) const {
        return !web_base.empty() && url.starts_with(web_base) ? url.substr(web_base.size()) : url;
    }
};

class SessionRecorder::Http final : public core::HttpClient {
public:
    Http(core::HttpClient& inner, std::shared_ptr<Steps> steps) : m_inner(inner), m_steps(std::move(steps)) {}

    // The step is begun here but joins the list only when the answer arrives, so web steps stand
    // in order of completion and their frame is that of the answer.
    void send(core::HttpRequest request, core::HttpCallback on_done) override {
        Json step = {{"web", m_steps->endpoint(request.url)}};
        if (request.form) {
            // Fields become members of an object, so if a name is repeated the last value stays.
            Json form = Json::object();
            for (const auto& field : *request.form)
                form[field.name] = field.value;
            step["form"] = redacted(std::move(form));
        }
        m_inner.send(std::move(request), [steps = m_steps, step = std::move(step),
                                          on_done = std::move(on_done)](core::HttpResponse response) mutable {
            if (!response.error.empty())
                step["error"] = response.error;
            step["status"] = response.status;
            // The false argument makes a parse error yield a discarded value instead of an
            // exception. A body that is not JSON is kept as text, and an empty one adds no answer
            // at all.
            const Json body = Json::parse(response.body, nullptr, false);
            if (!body.is_discarded())
                step["answer"] = redacted(body);
            else if (!response.body.empty())
                step["answer_text"] = response.body;
            // Added before the client's callback runs, so whatever that callback triggers comes
            // later in the list.
            steps->add(std::move(step));
            on_done(std::move(response));
        });
    }
    // Downloads are passed straight through and leave no step.
    std::shared_ptr<core::Download> download(core::DownloadRequest request,
                                             core::DownloadCallback on_done) override {
        return m_inner.download(std::move(request), std::move(on_done));
    }

private:
    core::HttpClient& m_inner;
    std::shared_ptr<Steps> m_steps;
};

class SessionRecorder::Connector final : public core::WebSocketConnector {
public:
    Connector(core::WebSocketConnector& inner, std::shared_ptr<Steps> steps)
        : m_inner(inner), m_steps(std::move(steps)) {}

    std::unique_ptr<core::WebSocketConnection> connect(std::string url,
                                                       core::WebSocketHandlers handlers) override {
        m_steps->add({{"connect", url}});
        auto from_server = std::make_shared<sio::SocketDecoder>();
        // The event is noted before the client handles it, so replies sent from the handler follow
        // it in the recording.
        handlers.on_frame = [steps = m_steps, from_server,
                             on_frame = std::move(handlers.on_frame)](sio::Frame frame) {
            if (auto event = event_of(frame, *from_server))
                steps->event("server", std::move(event->first), std::move(event->second));
            on_frame(std::move(frame));
        };
        return std::make_unique<Connection>(m_inner.connect(std::move(url), std::move(handlers)), m_steps);
    }

private:
    class Connection final : public core::WebSocketConnection {
    public:
        Connection(std::unique_ptr<core::WebSocketConnection> inner, std::shared_ptr<Steps> steps)
            : m_inner(std::move(inner)), m_steps(std::move(steps)) {}
        void send(sio::Frame frame) override {
            if (auto event = event_of(frame, m_from_client))
                m_steps->event("client", std::move(event->first), std::move(event->second));
            m_inner->send(std::move(frame));
        }
        void close() override { m_inner->close(); }

    private:
        std::unique_ptr<core::WebSocketConnection> m_inner;
        std::shared_ptr<Steps> m_steps;
        // Separate from the decoder for received frames, so the two directions do not mix their
        // decoding state.
        sio::SocketDecoder m_from_client;
    };

    core::WebSocketConnector& m_inner;
    std::shared_ptr<Steps> m_steps;
};

// Http and Connector are built from m_steps, so the class must declare m_steps before them. Both
// transports are kept by reference and must outlive the recorder.
SessionRecorder::SessionRecorder(std::filesystem::path file, core::HttpClient& http,
                                 core::WebSocketConnector& websockets)
    : m_file(std::move(file)), m_steps(std::make_shared<Steps>()),
      m_http(std::make_unique<Http>(http, m_steps)),
      m_connector(std::make_unique<Connector>(websockets, m_steps)) {}

SessionRecorder::~SessionRecorder() {
    save();
}

core::HttpClient& SessionRecorder::http() {
    return *m_http;
}
core::WebSocketConnector& SessionRecorder::websockets() {
    return *m_connector;
}
void SessionRecorder::set_web_base(std::string base) {
    m_steps->web_base = std::move(base);
}
// An empty function removes the clock; this is needed before whatever the clock reads from is
// destroyed.
void SessionRecorder::set_frame_clock(std::function<std::uint64_t()> clock) {
    m_steps->frame_clock = std::move(clock);
}

// Writes the whole list afresh each time, replacing the file. A failed open is noticed here too,
// because the stream stays in its failed state through the write.
bool SessionRecorder::save() const {
    std::ofstream out(m_file, std::ios::trunc);
    out << Json{{"steps", m_steps->list}}.dump(1) << '\n';
    if (out)
        return true;
    log_error("cannot write the recording " + m_file.string());
    return false;
}

} // namespace holdem::app
