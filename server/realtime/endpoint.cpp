/*
 * Accepts WebSocket connections and runs Engine.IO on them, with Socket.IO on top or a plain echo.
 * An accepted socket becomes a Connection, which reads the HTTP upgrade, checks its route, sends
 * the open packet and then loops over reads while pings and a write queue run beside it. Frames go
 * to the SocketProtocol, and answers come back through emit() and ack(). Connection state is
 * touched on the connection's own strand; calls from elsewhere are posted there. The endpoint and
 * its handlers share one State, which therefore survives the endpoint object while handlers are
 * pending.
 */
#include "server/realtime/endpoint.h"

#include "common/log.h"
#include "common/sio/engine_packet.h"
#include "common/sio/open_handshake.h"
#include "server/realtime/socket_protocol.h"
#include "server/util/listen.h"
#include "server/util/secure_random.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace holdem::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Json = nlohmann::ordered_json;
// Each connection's handlers run on its own strand; a concrete executor type spares every
// operation the type-erased executor's copies, and a plain socket spares beast::tcp_stream's
// per-operation timeout bookkeeping (the upgrade's deadline is a timer of our own).
using ConnectionStrand = net::strand<net::io_context::executor_type>;
using ConnectionSocket = tcp::socket::rebind_executor<ConnectionStrand>::other;

class Connection;

// The connection whose frame this thread is handling: the application's answers to it from its
// own callback are sent at once, without the table lookup or a hop through the strand's queue.
thread_local Connection* t_handling = nullptr;

// Held by shared_ptr from the endpoint, the accept handler and each connection. `io` and `app` are
// plain references and must outlive them all.
struct RealtimeEndpoint::State {
    State(net::io_context& io_context, EndpointSettings endpoint_settings, SocketApp& socket_app)
        : io(io_context), settings(std::move(endpoint_settings)), app(socket_app),
          acceptor(net::make_strand(io_context)) {}

    net::io_context& io;
    EndpointSettings settings;
    SocketApp& app;
    // On a strand of its own: stop() closes it from another thread while an accept handler, on
    // any of the I/O threads, starts the next accept.
    tcp::acceptor acceptor;
    // Atomic because port() may be called from a thread other than the one that ran start(); 0
    // until then.
    std::atomic<std::uint16_t> bound_port{0};
    // Counts up from 1 and is not reset, so a late call for a closed connection finds nothing
    // instead of reaching a newer client.
    std::atomic<ConnectionId> next_id{1};
    // Guards `connections` and `stopped`, which accepting, closing and stop() touch from different
    // strands and threads.
    mutable std::mutex mutex;
    // Weak, so that the table does not keep a connection alive: its pending handlers do, and
    // finish() removes the entry.
    std::unordered_map<ConnectionId, std::weak_ptr<Connection>> connections;
    bool stopped = false;

    std::shared_ptr<Connection> find(ConnectionId id) {
        std::lock_guard lock(mutex);
        auto it = connections.find(id);
        return it == connections.end() ? nullptr : it->second.lock();
    }
};

namespace {

enum class Mode { SocketIo, EngineEcho };

// Where an upgrade request may go; nullopt refuses it.
std::optional<Mode> route(std::string_view target, RealtimeEndpoint::State& state) {
    // "/socket.io/?EIO=4&transport=websocket" gives SocketIo. The items may come in any order and
    // unknown ones are skipped, but both named items are required, so a request for the polling
    // transport is refused. The engine path is open only when the settings choose Echo.
    auto question = target.find('?');
    auto path = target.substr(0, question);
    auto query = question == std::string_view::npos ? std::string_view{} : target.substr(question + 1);
    bool eio4 = false;
    bool websocket_transport = false;
    while (!query.empty()) {
        auto amp = query.find('&');
        auto item = query.substr(0, amp);
        eio4 = eio4 || item == "EIO=4";
        websocket_transport = websocket_transport || item == "transport=websocket";
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    }
    if (!eio4 || !websocket_transport)
        return std::nullopt;
    if (path == "/socket.io/" || path == "/socket.io")
        return Mode::SocketIo;
    if ((path == "/engine.io/" || path == "/engine.io") &&
        state.settings.engine_path == EndpointSettings::EnginePath::Echo)
        return Mode::EngineEcho;
    return std::nullopt;
}

} // namespace

// One client from the upgrade to the close. Reads and writes hold a shared_ptr to it, while timers
// hold a weak one, so a waiting timer does not prolong its life. Except for id(), endpoint_state()
// and post(), its methods rely on running on its strand and take no lock. Whatever ends the
// connection goes through finish(), which does its work once.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(std::shared_ptr<RealtimeEndpoint::State> state, ConnectionSocket socket, ConnectionId id)
        : m_state(std::move(state)), m_ws(std::move(socket)), m_id(id), m_ping_timer(m_ws.get_executor()),
          m_connect_timer(m_ws.get_executor()) {}

    ConnectionId id() const { return m_id; }

    void start() { read_upgrade(); }

    const RealtimeEndpoint::State* endpoint_state() const { return m_state.get(); }

    // Queues the work on the strand and keeps the connection alive until it has run. This is the
    // way in from other threads.
    template <class Work>
    void post(Work work) {
        net::post(m_ws.get_executor(),
                  [self = shared_from_this(), work = std::move(work)]() mutable { work(*self); });
    }

    void emit(const std::string& nsp, std::string_view name, Json args) {
        // There is no protocol before the handshake is accepted, nor in echo mode; an emit is then
        // dropped.
        if (m_protocol)
            m_protocol->emit(nsp, name, std::move(args));
    }

    void ack(const std::string& nsp, std::uint64_t ack_id, Json args) {
        if (m_protocol)
            m_protocol->ack(nsp, ack_id, std::move(args));
    }

    // Lets the queued frames go out first. While a write is running, write_next() starts the close
    // once the queue is empty; otherwise nothing is queued and it can begin now.
    void close_after_flush() {
        if (m_closing)
            return;
        m_closing = true;
        if (!m_writing)
            graceful_close();
    }

    // Ends the connection without a WebSocket close handshake. Pending reads and writes then
    // complete with an error and call abort() again, which returns at once because finish() has
    // set m_finished.
    void abort() {
        if (m_finished)
            return;
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_ws).close(ignored);
        finish();
    }

private:
    void read_upgrade() {
        m_parser.emplace();
        // An upgrade request is a header alone, so its size is capped at 8 KiB and no body is
        // allowed.
        m_parser->header_limit(8 * 1024);
        m_parser->body_limit(0);
        m_connect_timer.expires_after(std::chrono::seconds(30));
        // Drops a client that connects and does not complete its request within 30 seconds. The
        // m_upgraded check also covers a timer that had already fired when on_upgrade() cancelled
        // it.
        m_connect_timer.async_wait([weak = weak_from_this()](beast::error_code timer_ec) {
            auto self = weak.lock();
            if (timer_ec || !self || self->m_upgraded)
                return;
            self->abort();
        });
        // Reads plain HTTP from the socket under the WebSocket stream, because the route has to be
        // known before the upgrade is accepted.
        http::async_read(
            beast::get_lowest_layer(m_ws), m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_upgrade(ec); });
    }

    void on_upgrade(beast::error_code ec) {
        if (ec) {
            abort();
            return;
        }
        m_upgraded = true;
        m_connect_timer.cancel();
        auto request = m_parser->release();
        auto mode = route(request.target(), *m_state);
        if (!websocket::is_upgrade(request) || !mode) {
            refuse(request.version());
            return;
        }
        m_mode = *mode;
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = std::chrono::seconds(30);
        // Beast's own idle timeout and pings are off: schedule_ping() watches the peer with
        // Engine.IO pings instead.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        m_ws.set_option(timeouts);
        // The maximum is taken before the cast, so a negative setting cannot turn into a huge
        // unsigned limit, nor a 0 into Beast's "no limit".
        m_ws.read_message_max(
            static_cast<std::size_t>(std::max<std::int64_t>(m_state->settings.max_payload, 16)));
        m_ws.auto_fragment(false);
        m_ws.async_accept(request, [self = shared_from_this()](beast::error_code accept_ec) {
            self->on_accepted(accept_ec);
        });
    }

    void refuse(unsigned version) {
        // Shared with the completion handler, because async_write only refers to the response and
        // it must live until the write ends.
        auto response =
            std::make_shared<http::response<http::string_body>>(http::status::bad_request, version);
        response->set(http::field::content_type, "application/json");
        response->body() = R"({"code":3,"message":"Bad request"})";
        response->prepare_payload();
        response->keep_alive(false);
        http::async_write(
            beast::get_lowest_layer(m_ws), *response,
            [self = shared_from_this(), response](beast::error_code, std::size_t) { self->abort(); });
    }

    void on_accepted(beast::error_code ec) {
        if (ec) {
            finish();
            return;
        }
        sio::OpenHandshake handshake;
        handshake.sid = random_hex(10);
        handshake.ping_interval_ms = m_state->settings.ping_interval_ms;
        handshake.ping_timeout_ms = m_state->settings.ping_timeout_ms;
        handshake.max_payload = m_state->settings.max_payload;
        // The open packet has to be the first frame the client gets, so it is queued before the
        // protocol exists and before the first ping is scheduled.
        send(sio::encode_engine_packet({sio::EnginePacketType::Open, sio::encode_open_handshake(handshake)}));

        if (m_mode == Mode::SocketIo) {
            // The raw `this` is sound because the protocol is a member and cannot outlive the
            // connection.
            m_protocol.emplace(m_id, m_state->app, [this](sio::Frame frame) { send(std::move(frame)); });
            m_connect_timer.expires_after(std::chrono::milliseconds(m_state->settings.connect_timeout_ms));
            // A Socket.IO client must join a namespace within connect_timeout_ms. This is looked
            // at once, when the time is up; leaving all namespaces later does not bring it back.
            m_connect_timer.async_wait([weak = weak_from_this()](beast::error_code timer_ec) {
                auto self = weak.lock();
                if (timer_ec || !self || !self->m_protocol || self->m_protocol->any_namespace_joined())
                    return;
                log_info("realtime: connection " + std::to_string(self->m_id) + " sent no CONNECT in time");
                self->abort();
            });
        }
        schedule_ping();
        read_next();
    }

    // One timer serves both the wait before a ping and the wait for its pong. With an interval of
    // 25000 ms and a timeout of 20000 ms, a silent peer is dropped 45 seconds after its last pong.
    // Other frames do not count as a pong.
    void schedule_ping() {
        m_ping_timer.expires_after(std::chrono::milliseconds(m_state->settings.ping_interval_ms));
        m_ping_timer.async_wait([weak = weak_from_this()](beast::error_code ec) {
            auto self = weak.lock();
            if (ec || !self || self->m_finished)
                return;
            self->send(sio::encode_engine_packet({sio::EnginePacketType::Ping, {}}));
            self->m_awaiting_pong = true;
            self->m_ping_timer.expires_after(
                std::chrono::milliseconds(self->m_state->settings.ping_timeout_ms));
            self->m_ping_timer.async_wait([weak](beast::error_code timeout_ec) {
                auto me = weak.lock();
                // The flag decides, not the timer alone: a pong may be handled when this handler
                // has already been queued and can no longer be cancelled.
                if (timeout_ec || !me || !me->m_awaiting_pong)
                    return;
                log_info("realtime: connection " + std::to_string(me->m_id) + " missed its pong");
                me->abort();
            });
        });
    }

    void read_next() {
        m_ws.async_read(
            m_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
    }

    void on_read(beast::error_code ec) {
        if (ec) {
            if (ec == websocket::error::message_too_big)
                log_warning("realtime: connection " + std::to_string(m_id) + " sent an oversized frame");
            abort();
            return;
        }
        auto kind = m_ws.got_text() ? sio::FrameKind::Text : sio::FrameKind::Binary;
        auto data = m_buffer.cdata();
        // Marks this thread as handling this connection, so that emit() and ack() called from
        // within the application's callback take the direct way. The old value is put back
        // afterwards.
        auto* outer = std::exchange(t_handling, this);
        auto kept = handle_frame(kind, std::string_view(static_cast<const char*>(data.data()), data.size()));
        t_handling = outer;
        // Only now, since the frame was handed on as a view into this buffer.
        m_buffer.consume(m_buffer.size());
        if (!kept) {
            abort();
            return;
        }
        // Handling the frame may itself have ended the connection, for instance when an answer
        // overflowed the queue; no new read is started then.
        if (!m_finished)
            read_next();
    }

    // false closes the connection.
    bool handle_frame(sio::FrameKind kind, std::string_view bytes) {
        // Socket.IO messages, nearly all the traffic, go to the protocol straight from the buffer.
        if (m_mode == Mode::SocketIo && kind == sio::FrameKind::Text && bytes.starts_with('4'))
            return m_protocol->on_text_message(bytes.substr(1)) == ProtocolVerdict::KeepOpen;
        auto packet = sio::decode_engine_frame(kind, bytes);
        if (!packet) {
            log_warning("realtime: connection " + std::to_string(m_id) + " sent a bad frame (" +
                        std::string(sio::to_string(packet.error())) + ")");
            return false;
        }
        switch (packet->type) {
        case sio::EnginePacketType::Pong:
            // Setting the timer anew in schedule_ping() cancels the pending timeout. A pong nobody
            // asked for is ignored, so it cannot shift the ping schedule.
            if (m_awaiting_pong) {
                m_awaiting_pong = false;
                schedule_ping();
            }
            return true;
        case sio::EnginePacketType::Ping:
            // Protocol 4 pings come from the server; a probe ping is answered all the same.
            send(sio::encode_engine_packet({sio::EnginePacketType::Pong, packet->data}));
            return true;
        case sio::EnginePacketType::Close:
            return false;
        case sio::EnginePacketType::Noop:
        case sio::EnginePacketType::Upgrade:
            return true;
        case sio::EnginePacketType::Open:
            return false;
        case sio::EnginePacketType::Message:
            break;
        }
        if (m_mode == Mode::EngineEcho) {
            send(sio::encode_engine_packet(*packet));
            return true;
        }
        // Text messages in Socket.IO mode have left by the short way above, so what arrives here
        // is in practice binary.
        auto verdict = packet->kind == sio::FrameKind::Binary ? m_protocol->on_binary_message(packet->data)
                                                              : m_protocol->on_text_message(packet->data);
        return verdict == ProtocolVerdict::KeepOpen;
    }

    void send(sio::Frame frame) {
        // While a close waits for the queue to drain, frames are still taken. Once the closing
        // handshake has begun they are dropped, as nothing may be written after it.
        if (m_finished || (m_closing && !m_writing && m_queue.empty()))
            return;
        // The frame being written counts as well: with a limit of 2, one in flight and one
        // waiting, a third drops the connection. This bounds the memory a slow reader can take up.
        if (m_queue.size() >= m_state->settings.max_outgoing_queue) {
            log_warning("realtime: connection " + std::to_string(m_id) + " cannot keep up, dropped");
            abort();
            return;
        }
        m_queue.push_back(std::move(frame));
        if (!m_writing)
            write_next();
    }

    // Writes one frame at a time, since a WebSocket stream allows only one outstanding
    // async_write. Each completion starts the next, until the queue is empty.
    void write_next() {
        if (m_queue.empty()) {
            m_writing = false;
            if (m_closing)
                graceful_close();
            return;
        }
        m_writing = true;
        m_ws.text(m_queue.front().kind == sio::FrameKind::Text);
        // The frame stays at the front until its write completes, because the buffer refers to its
        // bytes. Adding to the back of a deque leaves it in place.
        m_ws.async_write(net::buffer(m_queue.front().bytes),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) {
                                 self->abort();
                                 return;
                             }
                             self->m_queue.pop_front();
                             self->write_next();
                         });
    }

    void graceful_close() {
        if (m_finished)
            return;
        m_ws.async_close(websocket::close_code::normal,
                         [self = shared_from_this()](beast::error_code) { self->abort(); });
    }

    void finish() {
        if (m_finished)
            return;
        // Set before anything else, so that frames sent while the protocol is shutting down are
        // dropped and a second call does nothing.
        m_finished = true;
        m_ping_timer.cancel();
        m_connect_timer.cancel();
        // Runs before the mutex is taken: an application that reacts by emitting to other
        // connections needs that mutex in find().
        if (m_protocol)
            m_protocol->on_closed();
        std::lock_guard lock(m_state->mutex);
        m_state->connections.erase(m_id);
    }

    std::shared_ptr<RealtimeEndpoint::State> m_state;
    websocket::stream<ConnectionSocket> m_ws;
    ConnectionId m_id;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::empty_body>> m_parser;
    Mode m_mode = Mode::SocketIo;
    std::optional<SocketProtocol> m_protocol;
    net::steady_timer m_ping_timer;
    net::steady_timer m_connect_timer;
    std::deque<sio::Frame> m_queue;
    bool m_upgraded = false;
    bool m_writing = false;
    bool m_closing = false;
    bool m_finished = false;
    bool m_awaiting_pong = false;
};

namespace {

void accept_next(const std::shared_ptr<RealtimeEndpoint::State>& state) {
    // The new socket gets a strand of its own, while this handler runs on the acceptor's.
    state->acceptor.async_accept(
        net::make_strand(state->io), [state](beast::error_code ec, ConnectionSocket socket) {
            if (ec) {
                if (ec != net::error::operation_aborted)
                    log_warning("realtime: accept failed: " + ec.message());
                // An error with the acceptor still open, such as a client that went away early,
                // does not end the loop; a closed acceptor does.
                if (!state->acceptor.is_open())
                    return;
            } else {
                // A failure here is ignored; a socket that is already broken shows up at its first
                // read.
                socket.set_option(tcp::no_delay(true), ec);
                auto id = state->next_id++;
                auto connection = std::make_shared<Connection>(state, std::move(socket), id);
                {
                    std::lock_guard lock(state->mutex);
                    // Checked under the same lock that stop() takes: either stop() finds this
                    // connection in the table, or it is discarded here and accepting ends.
                    if (state->stopped)
                        return;
                    state->connections[id] = connection;
                }
                connection->start();
            }
            accept_next(state);
        });
}

} // namespace

RealtimeEndpoint::RealtimeEndpoint(net::io_context& io, EndpointSettings settings, SocketApp& app)
    : m_state(std::make_shared<State>(io, std::move(settings), app)) {}

RealtimeEndpoint::~RealtimeEndpoint() {
    stop();
}

bool RealtimeEndpoint::start() {
    if (!listen_on(m_state->acceptor, m_state->settings.bind_address, m_state->settings.port, "realtime"))
        return false;
    beast::error_code ec;
    // Asked of the socket rather than copied from the settings, because with port 0 the system
    // chooses the number.
    m_state->bound_port = m_state->acceptor.local_endpoint(ec).port();
    accept_next(m_state);
    return true;
}

// Only the first call does anything. It returns before the sockets are closed, since the closing
// is posted to the strands and needs the io_context to keep running.
void RealtimeEndpoint::stop() {
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->stopped)
            return;
        m_state->stopped = true;
        for (auto& [id, weak] : m_state->connections)
            if (auto connection = weak.lock())
                open.push_back(connection);
    }
    net::post(m_state->acceptor.get_executor(), [state = m_state] {
        beast::error_code ignored;
        state->acceptor.close(ignored);
    });
    // No flush and no closing handshake here, unlike close().
    for (auto& connection : open)
        connection->post([](Connection& c) { c.abort(); });
}

std::uint16_t RealtimeEndpoint::port() const {
    return m_state->bound_port;
}

void RealtimeEndpoint::emit(ConnectionId id, const std::string& nsp, std::string_view name, Json args) {
    // Ids start at 1 in every endpoint, so the State is compared as well as the id. A direct
    // answer may overtake emits that other threads posted earlier and that still wait on the
    // strand.
    if (t_handling && t_handling->endpoint_state() == m_state.get() && t_handling->id() == id) {
        t_handling->emit(nsp, name, std::move(args));
        return;
    }
    auto connection = m_state->find(id);
    // An unknown or closed id is no error: the event is dropped.
    if (!connection)
        return;
    // The name is copied, since the caller's view may be gone when the work runs.
    connection->post([nsp, name = std::string(name), args = std::move(args)](Connection& c) mutable {
        c.emit(nsp, name, std::move(args));
    });
}

void RealtimeEndpoint::ack(ConnectionId id, const std::string& nsp, std::uint64_t ack_id, Json args) {
    // The same two ways as in emit(): direct from the connection's own callback, otherwise posted
    // to its strand.
    if (t_handling && t_handling->endpoint_state() == m_state.get() && t_handling->id() == id) {
        t_handling->ack(nsp, ack_id, std::move(args));
        return;
    }
    auto connection = m_state->find(id);
    if (!connection)
        return;
    connection->post([nsp, ack_id, args = std::move(args)](Connection& c) mutable {
        c.ack(nsp, ack_id, std::move(args));
    });
}

void RealtimeEndpoint::close(ConnectionId id) {
    if (auto connection = m_state->find(id))
        connection->post([](Connection& c) { c.close_after_flush(); });
}

std::size_t RealtimeEndpoint::connection_count() const {
    std::lock_guard lock(m_state->mutex);
    // Counts sockets from the moment they are accepted, so those still sending their upgrade
    // request are included.
    return m_state->connections.size();
}

} // namespace holdem::server
