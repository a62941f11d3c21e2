/*
 * Runs WebSocket connections on one I/O thread and reports their events to the frame thread. The
 * caller holds a BeastConnection, which posts sends and closes to the io_context; there a
 * StreamSession resolves, connects, does the TLS handshake if needed, then the WebSocket
 * handshake, and afterwards reads and writes. Events travel back through post_to_frame with the
 * shared FrameSide, whose closed flag silences callbacks still on their way. Session state is
 * touched only on the I/O thread once start() has been posted, so it needs no lock.
 */
#include "client/platform/websocket/beast_websocket.h"

#include "client/platform/websocket/websocket_url.h"
#include "common/log.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace holdem::platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Frame-thread side of one connection: its handlers and whether close() has been called.
// Posted callbacks hold it, so they stay valid after the connection object is gone.
struct FrameSide {
    core::WebSocketHandlers handlers;
    bool closed = false; // frame thread only
};

// Hides the stream type, so that plain and TLS sessions fit in one list and behind one
// BeastConnection. Calls on it are posted to the I/O thread.
class Session {
public:
    virtual ~Session() = default;
    virtual void start() = 0;
    virtual void send(sio::Frame frame) = 0;
    // Graceful: pending frames go out, then the close handshake.
    virtual void close() = 0;
    // Immediate: cancels everything (connector shutdown).
    virtual void abort() = 0;
};

} // namespace

// What the connector and its connections share. Each BeastConnection holds it by shared_ptr, so it
// can outlive the connector, though its thread cannot.
struct BeastWebSocketConnector::Worker {
    explicit Worker(WebSocketSettings settings_in)
        : settings(std::move(settings_in)), ssl(asio::ssl::context::tls_client) {
        ssl.set_default_verify_paths();
        ssl.set_verify_mode(asio::ssl::verify_peer);
        // The extra CA file adds to the system's default certificates. If it fails to load, the
        // error is logged and the defaults stay in force.
        if (!settings.extra_ca_file.empty()) {
            boost::system::error_code ec;
            ssl.load_verify_file(settings.extra_ca_file, ec);
            if (ec)
                log_error("websocket: cannot load CA file " + settings.extra_ca_file + ": " + ec.message());
        }
    }

    void post_to_frame(std::function<void()> work) const {
        if (settings.post_to_frame)
            settings.post_to_frame(std::move(work));
    }

    WebSocketSettings settings;
    asio::ssl::context ssl; // before io: sessions using it die with the io_context
    asio::io_context io;
    // Keeps io.run() from returning while no session has work pending; the connector's destructor
    // resets it to let the thread end.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{io.get_executor()};
    std::vector<std::weak_ptr<Session>> sessions; // I/O thread only
    std::thread thread;
};

namespace {

using Worker = BeastWebSocketConnector::Worker;

// One connection's state machine. Each pending operation captures a shared_ptr to the session, so
// it lives until its last handler has run, even if the BeastConnection is gone.
template <class Stream>
class StreamSession final : public Session, public std::enable_shared_from_this<StreamSession<Stream>> {
public:
    // The extra arguments go to the stream's constructor: the TLS context for a secure stream,
    // nothing for a plain one.
    template <class... StreamArgs>
    StreamSession(Worker& worker, WebSocketUrl url, std::shared_ptr<FrameSide> side, StreamArgs&&... args)
        : m_worker(worker), m_url(std::move(url)), m_side(std::move(side)), m_resolver(worker.io),
          m_ws(worker.io, std::forward<StreamArgs>(args)...) {}

    void start() override {
        // The deadline starts before the name lookup, so the connect gets only what the lookup
        // leaves: with a limit of 10 seconds, a lookup of 3 leaves 7.
        beast::get_lowest_layer(m_ws).expires_after(m_worker.settings.handshake_timeout);
        m_resolver.async_resolve(
            m_url.host, m_url.port,
            [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                self->on_resolved(ec, std::move(results));
            });
    }

    void send(sio::Frame frame) override {
        if (m_closing || m_finished)
            return;
        // Frames sent before the handshake is done wait here, and on_handshake() starts writing
        // them. Later ones start a write only when none is running, as Beast allows one
        // outstanding write per stream.
        m_queue.push_back(std::move(frame));
        if (m_open && !m_writing)
            write_next();
    }

    void close() override {
        if (m_closing || m_finished)
            return;
        m_closing = true;
        if (!m_open) {
            // Without an open WebSocket there is no close handshake to do, so the attempt is
            // cancelled and queued frames are dropped.
            abort();
            return;
        }
        if (!m_writing)
            start_close();
    }

    void abort() override {
        m_closing = true;
        m_resolver.cancel();
        beast::get_lowest_layer(m_ws).close();
    }

private:
    static constexpr bool secure = !std::is_same_v<Stream, beast::tcp_stream>;

    void on_resolved(beast::error_code ec, tcp::resolver::results_type results) {
        // Closing may have begun after this step had already succeeded, so each step of the set-up
        // checks m_closing as well as the error.
        if (ec || m_closing)
            return fail("resolve", ec);
        beast::get_lowest_layer(m_ws).async_connect(
            results, [self = this->shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
                self->on_connected(ec);
            });
    }

    void on_connected(beast::error_code ec) {
        if (ec || m_closing)
            return fail("connect", ec);
        if constexpr (secure) {
            auto& tls = m_ws.next_layer();
            // Sends the host name in the TLS hello, so a server with several sites can pick the
            // right certificate. It must be set before the handshake, as must the check below that
            // the certificate matches this host.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), m_url.host.c_str()))
                return fail("server name", beast::error_code(static_cast<int>(::ERR_get_error()),
                                                             asio::error::get_ssl_category()));
            tls.set_verify_callback(asio::ssl::host_name_verification(m_url.host));
            beast::get_lowest_layer(m_ws).expires_after(m_worker.settings.handshake_timeout);
            tls.async_handshake(
                asio::ssl::stream_base::client,
                [self = this->shared_from_this()](beast::error_code ec) { self->on_tls_handshake(ec); });
        } else {
            on_tls_handshake({});
        }
    }

    void on_tls_handshake(beast::error_code ec) {
        if (ec || m_closing)
            return fail("TLS handshake", ec);
        // From here the websocket stream's own timeouts take over; the timer of the TCP stream
        // must be off, or the two would interfere.
        beast::get_lowest_layer(m_ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = m_worker.settings.handshake_timeout;
        timeout.idle_timeout = websocket::stream_base::none(); // the Engine.IO heartbeat watches liveness
        timeout.keep_alive_pings = false;
        m_ws.set_option(timeout);
        // A longer message makes the read fail, which ends the connection through fail().
        m_ws.read_message_max(m_worker.settings.max_message_bytes);
        m_ws.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
            request.set(beast::http::field::user_agent, "holdem-client");
        }));
        m_ws.async_handshake(
            m_url.host_header, m_url.target,
            [self = this->shared_from_this()](beast::error_code ec) { self->on_handshake(ec); });
    }

    void on_handshake(beast::error_code ec) {
        if (ec || m_closing)
            return fail("WebSocket handshake", ec);
        m_open = true;
        // Posted before the first read starts, so on_open is handed over ahead of every on_frame.
        m_worker.post_to_frame([side = m_side] {
            if (!side->closed && side->handlers.on_open)
                side->handlers.on_open();
        });
        read_next();
        if (!m_queue.empty())
            write_next();
    }

    void read_next() {
        m_ws.async_read(m_buffer, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            self->on_read(ec);
        });
    }

    void on_read(beast::error_code ec) {
        if (ec)
            return fail("read", ec);
        // The text flag belongs to the message just read, and the bytes are copied out, so the
        // buffer can be reused.
        sio::Frame frame{m_ws.got_text() ? sio::FrameKind::Text : sio::FrameKind::Binary,
                         beast::buffers_to_string(m_buffer.data())};
        // Without this the next message would be appended to the old one.
        m_buffer.consume(m_buffer.size());
        m_worker.post_to_frame([side = m_side, frame = std::move(frame)]() mutable {
            if (!side->closed && side->handlers.on_frame)
                side->handlers.on_frame(std::move(frame));
        });
        read_next();
    }

    // Needs a non-empty queue and no running write. The front frame stays queued until
    // on_written(), because the write only refers to its bytes; adding to the back of a deque does
    // not move them.
    void write_next() {
        m_writing = true;
        m_ws.text(m_queue.front().kind == sio::FrameKind::Text);
        m_ws.async_write(
            asio::buffer(m_queue.front().bytes),
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->on_written(ec); });
    }

    void on_written(beast::error_code ec) {
        m_writing = false;
        if (ec)
            return fail("write", ec);
        m_queue.pop_front();
        if (m_closing)
            start_close();
        else if (!m_queue.empty())
            write_next();
    }

    // Reached from close() when no write is running, otherwise from on_written(). The flag keeps a
    // second close from starting.
    void start_close() {
        if (m_close_sent || m_finished)
            return;
        m_close_sent = true;
        m_ws.async_close(websocket::close_code::normal,
                         [self = this->shared_from_this()](beast::error_code) { self->m_finished = true; });
    }

    // The single exit for errors of reading, writing and set-up. The first call wins: closing the
    // socket makes other pending operations fail too, and their calls return at once. on_closed
    // gets the step and the reason, as in "connect: Connection refused", or an empty string when
    // the peer closed the WebSocket properly.
    void fail(const char* step, beast::error_code ec) {
        if (m_finished)
            return;
        m_finished = true;
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().close(ignored);
        // A close the client asked for ends quietly; operation_aborted is its normal ending.
        if (m_closing)
            return;
        std::string error;
        if (ec != websocket::error::closed)
            error = std::string(step) + ": " + ec.message();
        // The FrameSide's flag is checked again on the frame thread, since the client may have
        // closed while this was waiting.
        m_worker.post_to_frame([side = m_side, error = std::move(error)] {
            if (!side->closed && side->handlers.on_closed)
                side->handlers.on_closed(error);
        });
    }

    Worker& m_worker;
    WebSocketUrl m_url;
    std::shared_ptr<FrameSide> m_side;
    tcp::resolver m_resolver;
    websocket::stream<Stream> m_ws;
    beast::flat_buffer m_buffer;
    std::deque<sio::Frame> m_queue;
    bool m_open = false;
    bool m_writing = false;
    bool m_closing = false;
    bool m_close_sent = false;
    bool m_finished = false;
};

// The caller's handle, for the frame thread only, as it uses the closed flag without a lock.
// Posted work runs in order, so a send made before close() reaches the session first.
class BeastConnection final : public core::WebSocketConnection {
public:
    BeastConnection(std::shared_ptr<Worker> worker, std::shared_ptr<Session> session,
                    std::shared_ptr<FrameSide> side)
        : m_worker(std::move(worker)), m_session(std::move(session)), m_side(std::move(side)) {}
    ~BeastConnection() override { close(); }

    void send(sio::Frame frame) override {
        if (m_side->closed)
            return;
        asio::post(m_worker->io, [session = m_session, frame = std::move(frame)]() mutable {
            session->send(std::move(frame));
        });
    }

    void close() override {
        // Setting the flag at once drops events already posted, so no handler runs after close().
        // Further calls, including the one from the destructor, do nothing.
        if (std::exchange(m_side->closed, true))
            return;
        asio::post(m_worker->io, [session = m_session] { session->close(); });
    }

private:
    // Declared ahead of m_session so that it is destroyed after it, as the session holds a plain
    // reference to the Worker. It also keeps the io_context valid for posting once the connector
    // is gone, though nothing runs such work any more.
    std::shared_ptr<Worker> m_worker;
    std::shared_ptr<Session> m_session;
    std::shared_ptr<FrameSide> m_side;
};

// Stands for a URL that could not be parsed: reports the failure once, through the frame thread.
class FailedConnection final : public core::WebSocketConnection {
public:
    void send(sio::Frame) override {}
    void close() override {}
};

} // namespace

BeastWebSocketConnector::BeastWebSocketConnector(WebSocketSettings settings)
    : m_worker(std::make_shared<Worker>(std::move(settings))) {
    // A plain pointer is enough, because the destructor joins the thread before it gives up its
    // share of the Worker.
    m_worker->thread = std::thread([worker = m_worker.get()] { worker->io.run(); });
}

BeastWebSocketConnector::~BeastWebSocketConnector() {
    // The session list belongs to the I/O thread, so the aborts are posted there. Cancelled
    // operations still run their handlers; with the work guard gone, run() returns after the last
    // of them and join() can finish.
    asio::post(m_worker->io, [worker = m_worker.get()] {
        for (auto& weak : worker->sessions) {
            if (auto session = weak.lock())
                session->abort();
        }
        worker->sessions.clear();
    });
    m_worker->work.reset();
    m_worker->thread.join();
}

std::unique_ptr<core::WebSocketConnection>
BeastWebSocketConnector::connect(std::string url, core::WebSocketHandlers handlers) {
    auto side = std::make_shared<FrameSide>();
    side->handlers = std::move(handlers);

    const auto parsed = parse_websocket_url(url);
    if (!parsed) {
        // The failure is handed to post_to_frame like other events instead of calling the handler
        // directly from here.
        m_worker->post_to_frame([side] {
            if (!side->closed && side->handlers.on_closed)
                side->handlers.on_closed("invalid WebSocket URL");
        });
        return std::make_unique<FailedConnection>();
    }

    std::shared_ptr<Session> session;
    if (parsed->scheme == WebSocketScheme::Secure)
        session = std::make_shared<StreamSession<beast::ssl_stream<beast::tcp_stream>>>(*m_worker, *parsed,
                                                                                        side, m_worker->ssl);
    else
        session = std::make_shared<StreamSession<beast::tcp_stream>>(*m_worker, *parsed, side);

    asio::post(m_worker->io, [worker = m_worker.get(), session] {
        // The list holds weak pointers and so keeps no session alive; entries of ended sessions
        // are cleared out whenever a new one is added.
        std::erase_if(worker->sessions, [](const std::weak_ptr<Session>& weak) { return weak.expired(); });
        worker->sessions.push_back(session);
        session->start();
    });
    return std::make_unique<BeastConnection>(m_worker, std::move(session), std::move(side));
}

} // namespace holdem::platform
