#pragma once

// GCC 12 reports a false maybe-uninitialized inside Beast's HTTP parser once it is inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#pragma GCC diagnostic pop

#include <atomic>
#include <string>
#include <thread>

namespace holdem::testing {

// A WebSocket server on a free loopback port, one connection at a time on its own thread. It
// echoes every message with its kind; the text "bye" makes it close the connection, "burst"
// makes it send "m0".."m99" then a binary frame. Stops when destroyed.
class LoopbackWebSocketServer {
public:
    enum class Mode { Echo, SilentTcp };

    explicit LoopbackWebSocketServer(Mode mode = Mode::Echo)
        : m_acceptor(m_io, {boost::asio::ip::make_address("127.0.0.1"), 0}), m_mode(mode) {
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackWebSocketServer() {
        m_stopping = true;
        boost::system::error_code ignored;
        // Wakes the blocking accept or read by connecting and closing.
        boost::asio::ip::tcp::socket poke(m_io);
        poke.connect(m_acceptor.local_endpoint(), ignored);
        poke.close(ignored);
        m_thread.join();
    }

    unsigned short port() const { return m_acceptor.local_endpoint().port(); }
    std::string url(const std::string& target = "/socket.io/?EIO=4&transport=websocket") const {
        return "ws://127.0.0.1:" + std::to_string(port()) + target;
    }
    int connections() const { return m_connections; }
    std::string last_target() const { return m_last_target; }

private:
    void serve() {
        namespace beast = boost::beast;
        namespace websocket = beast::websocket;
        while (!m_stopping) {
            boost::system::error_code ec;
            boost::asio::ip::tcp::socket socket(m_io);
            m_acceptor.accept(socket, ec);
            if (ec || m_stopping)
                return;
            ++m_connections;
            if (m_mode == Mode::SilentTcp) {
                // Holds the connection open without a handshake until the client gives up.
                char byte;
                while (!m_stopping && socket.read_some(boost::asio::buffer(&byte, 1), ec) > 0) {
                }
                continue;
            }
            websocket::stream<boost::asio::ip::tcp::socket> ws(std::move(socket));
            beast::http::request<beast::http::empty_body> request;
            beast::flat_buffer buffer;
            beast::http::read(ws.next_layer(), buffer, request, ec);
            if (ec)
                continue;
            m_last_target = std::string(request.target());
            ws.accept(request, ec);
            while (!ec) {
                beast::flat_buffer message;
                ws.read(message, ec);
                if (ec)
                    break;
                const auto text = beast::buffers_to_string(message.data());
                if (ws.got_text() && text == "bye") {
                    ws.close(websocket::close_code::normal, ec);
                    break;
                }
                if (ws.got_text() && text == "burst") {
                    for (int i = 0; i < 100 && !ec; ++i)
                        ws.write(boost::asio::buffer("m" + std::to_string(i)), ec);
                    ws.binary(true);
                    ws.write(boost::asio::buffer(std::string("\0\1", 2)), ec);
                    ws.text(true);
                    continue;
                }
                ws.text(ws.got_text());
                ws.write(message.data(), ec);
            }
        }
    }

    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    Mode m_mode;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::string m_last_target;
    std::thread m_thread;
};

} // namespace holdem::testing
