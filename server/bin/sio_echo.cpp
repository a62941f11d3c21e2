// Conformance echo over the server's realtime endpoint.
//   holdem-sio-echo --port N --ping-interval MS --ping-timeout MS --connect-timeout MS --max-payload BYTES
// Prints "listening on PORT" once ready; stops on SIGINT/SIGTERM or when standard input closes.

#include "server/realtime/echo_app.h"
#include "server/realtime/endpoint.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/signal_set.hpp>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>

namespace {

// The whole text must be a number in range: "250" passes, while "", "250ms" and a value too large
// for T fail.
template <class T>
bool parse(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv) {
    using namespace holdem::server;
    EndpointSettings settings;
    // Port 0 lets the system choose a free port unless --port is given, and the line printed at
    // the start tells which one it was.
    settings.port = 0;
    settings.engine_path = EndpointSettings::EnginePath::Echo;
    bool exit_on_stdin_close = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // This flag stands alone, so it is handled before the check that a value follows.
        if (flag == "--exit-on-stdin-close") {
            exit_on_stdin_close = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "missing value for " << flag << "\n";
            return 2;
        }
        std::string_view value = argv[++i];
        // Stays false for an unknown flag, which therefore ends in the same usage text as a value
        // that does not parse.
        bool ok = false;
        if (flag == "--port")
            ok = parse(value, settings.port);
        else if (flag == "--ping-interval")
            ok = parse(value, settings.ping_interval_ms);
        else if (flag == "--ping-timeout")
            ok = parse(value, settings.ping_timeout_ms);
        else if (flag == "--connect-timeout")
            ok = parse(value, settings.connect_timeout_ms);
        else if (flag == "--max-payload")
            ok = parse(value, settings.max_payload);
        if (!ok) {
            std::cerr << "usage: holdem-sio-echo --port N --ping-interval MS --ping-timeout MS "
                         "--connect-timeout MS "
                         "--max-payload BYTES [--exit-on-stdin-close]\n";
            return 2;
        }
    }

    boost::asio::io_context io;
    EchoApp app;
    RealtimeEndpoint endpoint(io, settings, app);
    // The endpoint needs the app when it is built and the app needs the endpoint to answer, so
    // they are joined here, before start() lets clients in.
    app.attach(endpoint);
    if (!endpoint.start())
        return 1;
    std::cout << "listening on " << endpoint.port() << std::endl;

    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    // Runs at the first signal. io.stop() makes run() return without waiting for connections or
    // for a read still pending on standard input.
    signals.async_wait([&](const boost::system::error_code&, int) {
        endpoint.stop();
        io.stop();
    });

    // A parent (test or benchmark) that dies takes the echo with it.
    boost::asio::posix::stream_descriptor input(io, ::dup(STDIN_FILENO));
    // What arrives on standard input is read into this byte and ignored, as only the end of input
    // matters. It lives outside the handler because a pending read writes to it.
    char byte = 0;
    std::function<void(const boost::system::error_code&, std::size_t)> on_input;
    // The handler starts the next read with itself, so it is held in a named std::function that it
    // can refer to. A closed input completes the read with an error, which ends the loop and the
    // program.
    on_input = [&](const boost::system::error_code& ec, std::size_t) {
        if (ec) {
            endpoint.stop();
            io.stop();
            return;
        }
        boost::asio::async_read(input, boost::asio::buffer(&byte, 1), on_input);
    };
    // Without the flag no read is started, so the echo can run with its standard input already
    // closed.
    if (exit_on_stdin_close)
        boost::asio::async_read(input, boost::asio::buffer(&byte, 1), on_input);

    io.run();
    return 0;
}
