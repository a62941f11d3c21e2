#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <string>
#include <string_view>

namespace holdem::server {

// Opens, binds and starts `acceptor` on the address and port; false (logged, naming `what`) when
// that fails. Warns when the address is not loopback, since the server itself speaks no TLS.
bool listen_on(boost::asio::ip::tcp::acceptor& acceptor, const std::string& bind_address, unsigned short port,
               std::string_view what);

} // namespace holdem::server
