#pragma once

// HTTP/1.1 for the web API (Boost.Beast). Parses the form, hands the request to the handler
// and writes its answer; sheds load with "Please try again later." when too many are in flight.

#include "server/web/web_api.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace holdem::server {

struct HttpSettings {
    std::string bind_address = "127.0.0.1";
    std::uint16_t port = 8080; // 0 picks a free port (tests)
    int max_in_flight = 256;
    std::size_t max_body_bytes = 256 * 1024;
    std::vector<std::string> trusted_proxies; // whose "X-Forwarded-For" names the client
};

class HttpServer {
public:
    using Reply = std::function<void(WebResponse)>;
    // May answer later, from any thread, by calling `reply` once.
    using Handler = std::function<void(WebRequest, Reply)>;

    HttpServer(boost::asio::io_context& io, HttpSettings settings, Handler handler);
    ~HttpServer();

    bool start();
    void stop();
    std::uint16_t port() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace holdem::server
