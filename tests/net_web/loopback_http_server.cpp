#include "tests/net_web/loopback_http_server.h"

#include "common/trim.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace holdem::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

class Session;

// Owned jointly by the server, its thread, the sessions and the pending handlers, so the
// io_context lives as long as they use it. Once the thread runs, the acceptor, the timer and the
// session list are used on that thread alone.
struct LoopbackHttpServer::State {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer lifetime{io};
    RequestHandler handler;
    mutable std::mutex mutex;
    std::vector<ReceivedRequest> requests;
    // Weak, because each session holds the State; strong pointers here would form a cycle and keep
    // finished sessions alive.
    std::vector<std::weak_ptr<Session>> sessions;
    unsigned short port = 0;

    void close_all();
};

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<LoopbackHttpServer::State> state)
        : m_state(std::move(state)), m_socket(std::move(socket)) {}

    // The pending read keeps the session alive through self. After a read error, such as the peer
    // closing, nothing more is scheduled and the session goes away with its last pointer. m_buffer
    // is kept between requests because a read may take in bytes of the next one.
    void read_next() {
        m_request = {};
        http::async_read(m_socket, m_buffer, m_request,
                         [self = shared_from_this()](beast::error_code error, size_t) {
                             if (!error)
                                 self->dispatch();
                         });
    }

    void write(CannedReply canned) {
        // Shared with the completion handler, since async_write needs the message to stay in place
        // until it is done.
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(11);
        response->result(canned.status);
        response->set(http::field::content_type, canned.content_type);
        response->keep_alive(m_request.keep_alive());
        response->body() = std::move(canned.body);
        response->prepare_payload();
        http::async_write(m_socket, *response,
                          [self = shared_from_this(), response](beast::error_code error, size_t) {
                              if (!error && response->keep_alive())
                                  self->read_next();
                          });
    }

    void close() {
        beast::error_code ignored;
        m_socket.shutdown(tcp::socket::shutdown_both, ignored);
        m_socket.close(ignored);
    }

private:
    void dispatch();

    // Declared first so the io_context it holds outlives the socket.
    std::shared_ptr<LoopbackHttpServer::State> m_state;
    tcp::socket m_socket;
    beast::flat_buffer m_buffer;
    http::request<http::string_body> m_request;
};

namespace {

class SessionResponder final : public Responder {
public:
    explicit SessionResponder(std::shared_ptr<Session> session, asio::io_context& io)
        : m_session(std::move(session)), m_io(io) {}

    void reply(CannedReply reply) override {
        // The first reply wins, even when two threads call at once; a second write on the same
        // connection could mix with the first.
        if (m_replied.exchange(true))
            return;
        asio::post(m_io, [session = m_session, reply = std::move(reply)]() mutable {
            session->write(std::move(reply));
        });
    }

private:
    std::shared_ptr<Session> m_session;
    asio::io_context& m_io;
    std::atomic<bool> m_replied{false};
};

} // namespace

void Session::dispatch() {
    ReceivedRequest received;
    received.method = std::string(m_request.method_string());
    received.target = std::string(m_request.target());
    for (const auto& field : m_request)
        received.headers[lower(std::string(field.name_string()))] = std::string(field.value());
    received.body = m_request.body();
    received.form = parse_multipart(received.header("content-type"), received.body);
    // The handler runs before the request is listed, so a test that sees the request also sees
    // what the handler kept (a held responder); its reply is written only after this returns.
    m_state->handler(received, std::make_shared<SessionResponder>(shared_from_this(), m_state->io));
    // Locked only after the handler has returned, so a handler may call requests() without a
    // deadlock.
    std::lock_guard lock(m_state->mutex);
    m_state->requests.push_back(std::move(received));
}

// Must run on the io thread. The pending accept, timer and reads then end with errors and start
// nothing new, which lets io.run() return.
void LoopbackHttpServer::State::close_all() {
    beast::error_code ignored;
    acceptor.close(ignored);
    lifetime.cancel();
    for (auto& weak : sessions)
        if (auto session = weak.lock())
            session->close();
    sessions.clear();
}

namespace {

void accept_next(const std::shared_ptr<LoopbackHttpServer::State>& state) {
    state->acceptor.async_accept([state](beast::error_code error, tcp::socket socket) {
        if (error)
            return;
        auto session = std::make_shared<Session>(std::move(socket), state);
        state->sessions.push_back(session);
        session->read_next();
        accept_next(state);
    });
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(RequestHandler handler) : m_state(std::make_shared<State>()) {
    m_state->handler = std::move(handler);
    // Port 0 lets the system choose a free one. The real number is read back before the thread
    // starts, so url() needs no lock.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    m_state->acceptor.open(endpoint.protocol());
    m_state->acceptor.set_option(tcp::acceptor::reuse_address(true));
    m_state->acceptor.bind(endpoint);
    m_state->acceptor.listen();
    m_state->port = m_state->acceptor.local_endpoint().port();
    accept_next(m_state);
    // A forgotten server still goes away on its own.
    m_state->lifetime.expires_after(std::chrono::minutes(2));
    m_state->lifetime.async_wait([state = m_state](beast::error_code error) {
        if (!error)
            state->close_all();
    });
    // Started last: the accept and the timer are already queued, so run() has work and does not
    // return at once.
    m_thread = std::thread([state = m_state] { state->io.run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Posted rather than called, so that sockets are touched on the io thread alone; join then
    // waits for run() to finish.
    asio::post(m_state->io, [state = m_state] { state->close_all(); });
    m_thread.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_state->port) + "/" + path;
}

std::vector<ReceivedRequest> LoopbackHttpServer::requests() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

// Gives the replies in order and then repeats the last one: with two replies, requests get entries
// 0, 1, 1 and so on. The list needs at least one entry. Copies of the handler share the counter.
RequestHandler answer_in_turn(std::vector<CannedReply> replies) {
    auto next = std::make_shared<size_t>(0);
    return
        [replies = std::move(replies), next](const ReceivedRequest&, std::shared_ptr<Responder> responder) {
            const size_t index = std::min(*next, replies.size() - 1);
            ++*next;
            responder->reply(replies[index]);
        };
}

// Returns name and value pairs in body order, or an empty list when the content type is not
// multipart/form-data with a boundary. A part that is cut off ends the parse, and the fields
// before it are kept.
std::vector<std::pair<std::string, std::string>> parse_multipart(const std::string& content_type,
                                                                 const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    const auto marker = content_type.find("boundary=");
    if (content_type.rfind("multipart/form-data", 0) != 0 || marker == std::string::npos)
        return fields;
    std::string boundary = content_type.substr(marker + 9);
    if (!boundary.empty() && boundary.front() == '"')
        boundary = boundary.substr(1, boundary.find('"', 1) - 1);
    const std::string delimiter = "--" + boundary;

    size_t position = body.find(delimiter);
    while (position != std::string::npos) {
        position += delimiter.size();
        // The delimiter that closes the body has two more dashes: with boundary abc, parts are
        // separated by --abc and the body ends with --abc--.
        if (body.compare(position, 2, "--") == 0)
            break;
        position += 2; // CRLF after the delimiter
        const size_t headers_end = body.find("\r\n\r\n", position);
        const size_t next = body.find("\r\n" + delimiter, position);
        if (headers_end == std::string::npos || next == std::string::npos)
            break;
        std::string_view headers(body.data() + position, headers_end - position);
        std::string name;
        const auto name_at = headers.find("name=\"");
        if (name_at != std::string_view::npos) {
            const auto start = name_at + 6;
            name = std::string(trim_back(
                trim_front(headers.substr(start, headers.find('"', start) - start), spaces_and_tabs),
                " \t\r"));
        }
        // The value starts after the four bytes of the blank line and stops before the line break
        // in front of the next delimiter, so line breaks inside a value stay and an empty value
        // has length 0.
        fields.emplace_back(name, body.substr(headers_end + 4, next - headers_end - 4));
        position = next + 2;
    }
    return fields;
}

} // namespace holdem::testing
