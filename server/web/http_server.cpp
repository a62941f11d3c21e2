/*
 * Accepts connections, turns each HTTP request into a WebRequest for the handler and sends the
 * handler's WebResponse back. The accept loop makes one session per connection, and a session
 * cycles through reading, handling and writing until an error or a reply without keep-alive closes
 * it. The server, its sessions and the pending handlers share one State, which therefore lasts
 * until the last of them lets go. Stopping only posts the closing work, so the io_context must
 * still run for it to take effect.
 */
#include "server/web/http_server.h"

#include "common/log.h"
#include "server/util/listen.h"
#include "server/web/client_address.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <mutex>
#include <set>

namespace holdem::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

class HttpSession;

struct HttpServer::State {
    State(net::io_context& io_context, HttpSettings http_settings, Handler request_handler)
        : io(io_context), settings(std::move(http_settings)), handler(std::move(request_handler)),
          acceptor(net::make_strand(io_context)) {}
    net::io_context& io;
    HttpSettings settings;
    Handler handler;
    // On a strand of its own: stop() closes it from another thread while an accept handler, on
    // any of the I/O threads, starts the next accept.
    tcp::acceptor acceptor;
    std::atomic<std::uint16_t> bound_port{0};
    std::atomic<int> in_flight{0};
    // Guards `sessions` and `stopped`, which the accept handler and stop() both use.
    std::mutex mutex;
    // Weak pointers, so the set does not keep finished sessions alive. Ordering by owner stays
    // stable after a session expires, which the set needs in order to erase it.
    std::set<std::weak_ptr<HttpSession>, std::owner_less<std::weak_ptr<HttpSession>>> sessions;
    bool stopped = false;
};

namespace {

std::optional<WebRequest> to_web_request(const http::request<http::string_body>& request) {
    WebRequest web;
    switch (request.method()) {
    case http::verb::get:
        web.method = WebMethod::Get;
        break;
    case http::verb::post:
        web.method = WebMethod::Post;
        break;
    default:
        web.method = WebMethod::Other;
        break;
    }
    std::string_view target = request.target();
    // Cuts off the query; without a '?' find gives npos and the whole target stays.
    target = target.substr(0, target.find('?'));
    if (!target.starts_with(web_base_path))
        return std::nullopt;
    web.path = std::string(target.substr(web_base_path.size()));

    auto authorization = request[http::field::authorization];
    constexpr std::string_view bearer = "Bearer ";
    if (authorization.starts_with(bearer))
        web.bearer_token = std::string(authorization.substr(bearer.size()));

    // A POST without a body is passed on with no fields. With a body it must be well-formed
    // multipart, or the caller answers with a bad request.
    if (web.method == WebMethod::Post && !request.body().empty()) {
        auto boundary = multipart_boundary(request[http::field::content_type]);
        if (!boundary)
            return std::nullopt;
        auto fields = parse_multipart(request.body(), *boundary);
        if (!fields)
            return std::nullopt;
        web.fields = std::move(*fields);
    }
    return web;
}

} // namespace

// One connection, handling one request at a time on the strand its socket was accepted with.
// Nothing owns a session permanently: each pending operation captures a shared pointer to it, and
// it is destroyed once no operation or reply holds one.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(std::shared_ptr<HttpServer::State> state, tcp::socket socket)
        : m_state(std::move(state)), m_stream(std::move(socket)) {}

    void start() { read_next(); }

    void abort() {
        // Errors are ignored because the peer may have closed the connection already. Closing
        // cancels a pending read or write, whose handler then runs with an error.
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.socket().close(ignored);
    }

    auto executor() { return m_stream.get_executor(); }

private:
    void read_next() {
        // A Beast parser reads a single message, so each request gets a new one. m_buffer is kept,
        // as it may already hold the start of the next request.
        m_parser.emplace();
        m_parser->body_limit(m_state->settings.max_body_bytes);
        m_parser->header_limit(16 * 1024);
        // The time limit covers waiting for a request on a kept-alive connection as well as
        // reading it.
        m_stream.expires_after(std::chrono::seconds(30));
        http::async_read(
            m_stream, m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
    }

    void on_read(beast::error_code ec) {
        if (ec) {
            // A peer closing between requests and a read cancelled by abort() are ordinary endings
            // and are not logged.
            if (ec != http::error::end_of_stream && ec != net::error::operation_aborted)
                log_debug("web: read ended: " + ec.message());
            abort();
            return;
        }
        auto request = m_parser->release();
        // Kept in members because the reply may be written after this request object is gone.
        m_keep_alive = request.keep_alive();
        m_version = request.version();
        auto web = to_web_request(request);
        if (!web) {
            write(WebApi::bad_request());
            return;
        }
        beast::error_code peer_ec;
        const auto peer = m_stream.socket().remote_endpoint(peer_ec).address().to_string();
        web->client_address =
            client_address(peer, request["X-Forwarded-For"], m_state->settings.trusted_proxies);
        // fetch_add returns the count before this request: with a limit of 2, a third request sees
        // 2, takes its own count back and is shed. Adding before checking keeps two threads from
        // both taking the last place.
        if (m_state->in_flight.fetch_add(1) >= m_state->settings.max_in_flight) {
            m_state->in_flight.fetch_sub(1);
            write(WebApi::shed_load());
            return;
        }
        // The reply keeps the session alive while the handler works on it.
        auto self = shared_from_this();
        // The handler must call the reply exactly once, since each call lowers in_flight and
        // starts a write. It may do so from another thread; the post brings the write back onto
        // the session's strand.
        m_state->handler(std::move(*web), [self](WebResponse response) {
            self->m_state->in_flight.fetch_sub(1);
            net::post(self->m_stream.get_executor(),
                      [self, response = std::move(response)]() mutable { self->write(std::move(response)); });
        });
    }

    void write(WebResponse response) {
        auto message = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(response.status), m_version);
        message->set(http::field::server, "holdem-server");
        message->set(http::field::content_type, response.content_type);
        message->body() = std::move(response.body);
        message->keep_alive(m_keep_alive);
        message->prepare_payload();
        // async_write only refers to the message, so the completion handler holds the shared
        // pointer that keeps it alive until the write ends.
        http::async_write(m_stream, *message,
                          [self = shared_from_this(), message](beast::error_code ec, std::size_t) {
                              if (ec || !message->keep_alive()) {
                                  self->abort();
                                  return;
                              }
                              // Reading resumes only after the reply is out, which keeps replies
                              // in the order of their requests.
                              self->read_next();
                          });
    }

    std::shared_ptr<HttpServer::State> m_state;
    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    bool m_keep_alive = false;
    unsigned m_version = 11;
};

namespace {

void accept_next(const std::shared_ptr<HttpServer::State>& state) {
    state->acceptor.async_accept(
        net::make_strand(state->io), [state](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                // A closed acceptor ends the loop; after another error the loop goes on to the
                // next accept.
                if (!state->acceptor.is_open())
                    return;
            } else {
                auto session = std::make_shared<HttpSession>(state, std::move(socket));
                {
                    // Checking `stopped` and inserting happen under one lock, so a new session is
                    // either seen by stop() or dropped here, never missed by both.
                    std::lock_guard lock(state->mutex);
                    if (state->stopped)
                        return;
                    // Forget sessions that have ended.
                    for (auto it = state->sessions.begin(); it != state->sessions.end();)
                        it = it->expired() ? state->sessions.erase(it) : std::next(it);
                    state->sessions.insert(session);
                }
                session->start();
            }
            accept_next(state);
        });
}

} // namespace

HttpServer::HttpServer(net::io_context& io, HttpSettings settings, Handler handler)
    : m_state(std::make_shared<State>(io, std::move(settings), std::move(handler))) {}

HttpServer::~HttpServer() {
    stop();
}

bool HttpServer::start() {
    if (!listen_on(m_state->acceptor, m_state->settings.bind_address, m_state->settings.port, "web"))
        return false;
    beast::error_code ec;
    // Asks the acceptor for the port because a configured port of 0 lets the system pick one.
    m_state->bound_port = m_state->acceptor.local_endpoint(ec).port();
    accept_next(m_state);
    return true;
}

void HttpServer::stop() {
    // Strong pointers are gathered under the lock and used after it is released, so the sessions
    // found here still exist when their abort runs.
    std::vector<std::shared_ptr<HttpSession>> open;
    {
        std::lock_guard lock(m_state->mutex);
        // A second call does nothing, as when the destructor follows an explicit stop().
        if (m_state->stopped)
            return;
        m_state->stopped = true;
        for (const auto& weak : m_state->sessions)
            if (auto session = weak.lock())
                open.push_back(session);
    }
    net::post(m_state->acceptor.get_executor(), [state = m_state] {
        beast::error_code ignored;
        state->acceptor.close(ignored);
    });
    // Each abort runs on its session's own strand, so it cannot overlap that session's read and
    // write handlers.
    for (auto& session : open)
        net::post(session->executor(), [session] { session->abort(); });
}

std::uint16_t HttpServer::port() const {
    return m_state->bound_port;
}

} // namespace holdem::server
