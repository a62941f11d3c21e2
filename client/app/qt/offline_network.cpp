#include "client/app/qt/offline_network.h"

#include "common/sio/engine_packet.h"
#include "common/sio/open_handshake.h"
#include "common/sio/socket_packet.h"

#include <utility>

namespace holdem::app {
namespace {

constexpr const char* no_network = "screenshots reach no server";
// A stand-in server that never pings: the client's heartbeat never times out within a picture.
constexpr std::int64_t never_ms = 24LL * 60 * 60 * 1000;

class NoDownload final : public core::Download {
public:
    int progress() const override { return -1; }
    void cancel() override {}
};

sio::Frame message_frame(const sio::SocketPacket& packet) {
    return sio::encode_engine_packet(sio::engine_message(sio::encode_socket_packet(packet).text));
}

} // namespace

// One connection the client asked for, as the stand-in server sees it.
struct OfflineWebSocketConnector::Line {
    core::WebSocketHandlers handlers;
    bool closed = false;
    bool opened = false;
    bool namespace_asked = false;
    bool namespace_accepted = false;
};

namespace {

class StandInConnection final : public core::WebSocketConnection {
public:
    explicit StandInConnection(std::shared_ptr<OfflineWebSocketConnector::Line> line)
        : m_line(std::move(line)) {}
    ~StandInConnection() override { close(); }

    // Only the client's namespace request matters: the answer follows when an event is delivered.
    void send(sio::Frame frame) override {
        const auto engine = sio::decode_engine_frame(frame.kind, frame.bytes);
        if (engine && engine->type == sio::EnginePacketType::Message &&
            engine->data.starts_with(std::to_string(static_cast<int>(sio::SocketPacketType::Connect))))
            m_line->namespace_asked = true;
    }
    void close() override { m_line->closed = true; }

private:
    std::shared_ptr<OfflineWebSocketConnector::Line> m_line;
};

} // namespace

void OfflineHttpClient::send(core::HttpRequest request, core::HttpCallback on_done) {
    for (const auto& [endpoint, body] : m_answers)
        if (request.url.ends_with(endpoint)) {
            later([on_done = std::move(on_done), body = body] {
                on_done(core::HttpResponse{.status = 200, .body = body, .error = {}});
            });
            return;
        }
    later([on_done = std::move(on_done)] {
        on_done(core::HttpResponse{.status = 0, .body = {}, .error = no_network});
    });
}

std::shared_ptr<core::Download> OfflineHttpClient::download(core::DownloadRequest,
                                                            core::DownloadCallback on_done) {
    later([on_done = std::move(on_done)] {
        on_done(core::DownloadResult{.outcome = core::DownloadOutcome::Failed, .error = no_network});
    });
    return std::make_shared<NoDownload>();
}

void OfflineHttpClient::answer(std::string endpoint, std::string body) {
    for (auto& [known, known_body] : m_answers)
        if (known == endpoint) {
            known_body = std::move(body);
            return;
        }
    m_answers.emplace_back(std::move(endpoint), std::move(body));
}

void OfflineHttpClient::deliver_through(core::PostToFrame post) {
    m_post = std::move(post);
    for (auto& callback : std::exchange(m_waiting, {}))
        m_post(std::move(callback));
}

void OfflineHttpClient::later(std::function<void()> callback) {
    if (m_post)
        m_post(std::move(callback));
    else
        m_waiting.push_back(std::move(callback));
}

std::unique_ptr<core::WebSocketConnection>
OfflineWebSocketConnector::connect(std::string, core::WebSocketHandlers handlers) {
    m_newest = std::make_shared<Line>();
    m_newest->handlers = std::move(handlers);
    return std::make_unique<StandInConnection>(m_newest);
}

bool OfflineWebSocketConnector::connection_asked() const {
    return m_newest && !m_newest->closed;
}

bool OfflineWebSocketConnector::deliver(std::string_view event, const nlohmann::ordered_json& payload,
                                        std::string& error) {
    if (!m_newest || m_newest->closed) {
        error = "the client has no realtime connection to deliver \"" + std::string(event) + "\" to";
        return false;
    }
    // Handlers may replace the newest line (a reconnection): keep this one alive meanwhile.
    const std::shared_ptr<Line> line = m_newest;
    if (!line->opened) {
        line->opened = true;
        if (line->handlers.on_open)
            line->handlers.on_open();
        sio::OpenHandshake handshake{.sid = "screenshot",
                                     .upgrades = {},
                                     .ping_interval_ms = never_ms,
                                     .ping_timeout_ms = never_ms,
                                     .max_payload = 1000000};
        line->handlers.on_frame(sio::encode_engine_packet(
            sio::EnginePacket{sio::EnginePacketType::Open, sio::encode_open_handshake(handshake)}));
    }
    if (line->namespace_asked && !line->namespace_accepted && !line->closed) {
        line->namespace_accepted = true;
        line->handlers.on_frame(message_frame(sio::SocketPacket{.type = sio::SocketPacketType::Connect,
                                                                .nsp = "/",
                                                                .id = {},
                                                                .data = sio::Json{{"sid", "screenshot"}}}));
    }
    if (!line->namespace_accepted || line->closed) {
        error = "the client did not join the realtime namespace";
        return false;
    }
    line->handlers.on_frame(message_frame(sio::socket_event("/", event, sio::Json::array({payload}))));
    return true;
}

} // namespace holdem::app
