/*
 * Brings a TCP acceptor from closed to listening, reporting failure through the log and the return
 * value instead of by exception.
 */
#include "server/util/listen.h"

#include "common/log.h"

namespace holdem::server {

bool listen_on(boost::asio::ip::tcp::acceptor& acceptor, const std::string& bind_address, unsigned short port,
               std::string_view what) {
    namespace net = boost::asio;
    boost::system::error_code ec;
    // Only a literal IP address parses here; a host name such as "localhost" is not resolved and
    // is refused.
    const auto address = net::ip::make_address(bind_address, ec);
    if (ec) {
        log_error(std::string(what) + ": bad bind address");
        return false;
    }
    const net::ip::tcp::endpoint endpoint(address, port);
    acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if the one before it succeeded, so ec still holds the first failure when
    // it is logged. Address reuse has to be set before bind to have an effect on it.
    if (!ec)
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        log_error(std::string(what) + ": cannot listen on " + bind_address + ":" + std::to_string(port) +
                  ": " + ec.message());
        return false;
    }
    if (!address.is_loopback())
        log_warning(std::string(what) +
                    ": listening on a non-loopback address; put a TLS proxy in front of it");
    return true;
}

} // namespace holdem::server
