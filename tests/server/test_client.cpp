// Boost 1.74's HTTP response parser trips GCC 12's maybe-uninitialized analysis at -O2.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "tests/server/test_client.h"

#include "common/sio/engine_packet.h"
#include "common/sio/socket_packet.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>

namespace holdem::server::testing {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

// In send_http the limit is set once and covers connecting, writing and reading together. The
// realtime client sets it anew for each frame it reads or writes, so a long exchange may last
// longer than this in total.
constexpr auto deadline = std::chrono::seconds(10);

// Runs one asynchronous operation to its end. Blocking calls would ignore the stream's expiry;
// asynchronous ones end with a timeout once it passes.
template <class Start>
beast::error_code run_bounded(net::io_context& io, Start start) {
    // Starts as an error, so an operation whose handler never ran could not pass for a success.
    beast::error_code result = net::error::would_block;
    // The trailing pack swallows extra results such as the number of bytes, which lets one handler
    // serve connects, handshakes, reads and writes.
    start([&result](beast::error_code ec, auto&&...) { result = ec; });
    // An io_context that has run out of work stays stopped. Without the restart, the next run() on
    // it would return at once and leave the new operation unfinished.
    io.restart();
    io.run();
    return result;
}

// Uses a new connection for each request. A failed connect, write or read all give the same
// default answer, so callers cannot tell them apart.
HttpAnswer send_http(std::uint16_t port, http::request<http::string_body> request) {
    net::io_context io;
    beast::tcp_stream stream(io);
    stream.expires_after(deadline);
    const tcp::endpoint server(net::ip::make_address("127.0.0.1"), port);
    if (run_bounded(io, [&](auto done) { stream.async_connect(server, done); }))
        return {};
    request.set(http::field::host, "127.0.0.1");
    // Sets Content-Length from the body, so the body has to be complete before this point.
    request.prepare_payload();
    if (run_bounded(io, [&](auto done) { http::async_write(stream, request, done); }))
        return {};
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    if (run_bounded(io, [&](auto done) { http::async_read(stream, buffer, response, done); }))
        return {};
    return {static_cast<int>(response.result_int()), response.body()};
}

} // namespace

HttpAnswer http_post(std::uint16_t port, const std::string& path, const FormFields& fields,
                     const std::optional<std::string>& token) {
    // Field values go into the body unescaped, so no value may contain this boundary.
    const std::string boundary = "----holdemTestBoundary7MA4YWxk";
    std::string body;
    for (const auto& field : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field.name + "\"\r\n\r\n" +
                field.value + "\r\n";
    // The two dashes after the boundary mark the end of the form; the delimiters between parts
    // lack them.
    body += "--" + boundary + "--\r\n";
    http::request<http::string_body> request(http::verb::post, "/RevevuVav/" + path, 11);
    request.set(http::field::content_type, "multipart/form-data; boundary=" + boundary);
    // Without a token the header is left out altogether.
    if (token)
        request.set(http::field::authorization, "Bearer " + *token);
    request.body() = body;
    return send_http(port, std::move(request));
}

HttpAnswer http_get(std::uint16_t port, const std::string& path) {
    http::request<http::string_body> request(http::verb::get, "/RevevuVav/" + path, 11);
    return send_http(port, std::move(request));
}

// ws is built on io, so io must be declared first; it is then also destroyed last.
struct RealtimeClient::Stream {
    net::io_context io;
    beast::websocket::stream<beast::tcp_stream> ws{io};
};

RealtimeClient::RealtimeClient() : m_stream(std::make_unique<Stream>()) {}

// Drops the TCP connection without a WebSocket closing handshake. The error is ignored because the
// socket may never have been opened.
RealtimeClient::~RealtimeClient() {
    beast::error_code ignored;
    beast::get_lowest_layer(m_stream->ws).socket().close(ignored);
}

bool RealtimeClient::connect(std::uint16_t port, const std::string& target) {
    if (!open(port, target))
        return false;
    // "4" is an Engine.IO message and "0" inside it a Socket.IO connect. The server's own "40"
    // confirms it, and frames that arrive before that are discarded.
    send_text("40");
    for (;;) {
        auto frame = read_frame();
        if (!frame)
            return false;
        if (frame->starts_with("40"))
            return true;
    }
}

bool RealtimeClient::open(std::uint16_t port, const std::string& target) {
    auto& stream = beast::get_lowest_layer(m_stream->ws);
    stream.expires_after(deadline);
    const tcp::endpoint server(net::ip::make_address("127.0.0.1"), port);
    if (run_bounded(m_stream->io, [&](auto done) { stream.async_connect(server, done); }))
        return false;
    if (run_bounded(m_stream->io,
                    [&](auto done) { m_stream->ws.async_handshake("127.0.0.1", target, done); }))
        return false;
    // Must be set before the read below, since read_frame returns nothing while the client is not
    // open. That first frame has to be the Engine.IO open packet, type "0".
    m_open = true;
    auto handshake = read_frame();
    return handshake && handshake->starts_with('0');
}

void RealtimeClient::emit(const std::string& name, const Json& payload) {
    // The payload becomes the single argument of the event, so the frame reads like
    // 42["RoomsInfo",{...}]: "4" for the message, "2" for the event.
    auto packet = sio::socket_event("/", name, Json::array({payload}));
    send_text("4" + sio::encode_socket_packet(packet).text);
}

// Builds the payload from the packet's declaration in the contract. An undeclared packet is noted
// and not sent; a declared one with faulty values is noted and still sent, so the server's
// reaction can be seen.
void RealtimeClient::send(std::string_view packet,
                          const std::vector<std::pair<std::string, std::string>>& values) {
    const protocol::ClientPacket* declared = protocol::find_client_packet(packet);
    if (!declared) {
        m_contract_faults.push_back("sent \"" + std::string(packet) +
                                    "\", which the contract does not declare");
        return;
    }
    auto built = protocol::client_payload(*declared, values);
    for (auto& fault : built.faults)
        m_contract_faults.push_back("sent " + fault);
    emit(std::string(packet), built.payload);
}

void RealtimeClient::send_text(const std::string& frame) {
    // Once a read or write has failed, sending does nothing and reports nothing; callers notice at
    // their next read.
    if (!m_open)
        return;
    m_stream->ws.text(true);
    beast::get_lowest_layer(m_stream->ws).expires_after(deadline);
    if (run_bounded(m_stream->io, [&](auto done) { m_stream->ws.async_write(net::buffer(frame), done); }))
        m_open = false;
}

std::optional<std::string> RealtimeClient::read_frame() {
    if (!m_open)
        return std::nullopt;
    beast::flat_buffer buffer;
    beast::get_lowest_layer(m_stream->ws).expires_after(deadline);
    if (run_bounded(m_stream->io, [&](auto done) { m_stream->ws.async_read(buffer, done); })) {
        // A timeout ends the client just as a closed connection does: Beast closes the stream when
        // the limit passes, so no later read could succeed.
        m_open = false;
        return std::nullopt;
    }
    return beast::buffers_to_string(buffer.data());
}

std::optional<Event> RealtimeClient::next_event() {
    for (;;) {
        auto frame = read_frame();
        if (!frame)
            return std::nullopt;
        // Engine.IO's ping, answered with a pong so that the server does not give the connection
        // up. Pings are answered only while a test is waiting here for events.
        if (*frame == "2") {
            send_text("3");
            continue;
        }
        if (!frame->starts_with("42"))
            continue;
        sio::SocketDecoder decoder;
        // Cuts off the Engine.IO "4" and leaves the Socket.IO packet, which begins with "2".
        auto packet = decoder.add_text(std::string_view(*frame).substr(1));
        if (!packet || !packet->has_value())
            continue;
        auto args = sio::event_args(**packet);
        // Keeps the first argument alone; an event without arguments gets a null payload.
        Event event{sio::event_name(**packet), args.empty() ? Json() : args[0]};
        // Runs before the event is handed out, so events that next_named skips are checked too.
        check_against_contract(event);
        return event;
    }
}

void RealtimeClient::check_against_contract(const Event& event) {
    const std::string name = "\"" + event.name + "\"";
    const protocol::ServerEvent* declared = protocol::find_server_event(event.name);
    if (!declared) {
        m_contract_faults.push_back("received " + name + ", which the contract does not declare");
        return;
    }
    // One event can add several faults, each with the whole payload for reading the failure.
    for (const auto& fault : protocol::server_event_faults(*declared, event.payload))
        m_contract_faults.push_back("received " + name + ": " + fault + " in " + event.payload.dump());
}

// Events with other names are consumed on the way and cannot be fetched later, so wait for events
// in the order they arrive. An empty result means that a read failed or timed out.
std::optional<Event> RealtimeClient::next_named(const std::string& name) {
    for (;;) {
        auto event = next_event();
        if (!event || event->name == name)
            return event;
    }
}

bool RealtimeClient::wait_closed() {
    while (read_frame()) {
    }
    return !m_open;
}

} // namespace holdem::server::testing
