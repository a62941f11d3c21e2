/*
 * Runs the real client with its web and realtime endpoints both set to a loopback socket that the
 * test owns, then checks that no connection arrived there. The listener must be up before its port
 * is written into client.json, and it must outlive the client run, because the last check looks at
 * the queue of that same socket.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A loopback port that listens but never accepts: a connection attempt waits in its queue.
class Listener {
public:
    Listener() {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The zeroed address asks for port 0, so bind picks a free port and getsockname reads it
        // back. If a step fails, m_port stays 0 and the test stops at its first assertion.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(m_socket, 8) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_socket); }
    int port() const { return m_port; }
    bool someone_connected() const {
        pollfd waiting{m_socket, POLLIN, 0};
        // A listening socket polls as readable once a connection waits to be accepted; the zero
        // timeout makes this a look at the present state.
        return ::poll(&waiting, 1, 0) > 0;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Screenshots show the screens as drawn, never what some server on this machine answers: the
// endpoints of the settings are not contacted at all.
TEST(ScreenshotNetwork, ReachesNoServer) {
    Listener listener;
    ASSERT_NE(listener.port(), 0);
    const fs::path folder = fs::path(HOLDEM_BINARY_DIR) / "screenshots";
    const fs::path config = folder / "config-no-network";
    fs::remove_all(config);
    fs::create_directories(config);
    const std::string base = "127.0.0.1:" + std::to_string(listener.port());
    std::ofstream(config / "client.json")
        << R"({"web_api": "http://)" << base << R"(/RevevuVav/", "realtime": "ws://)" << base
        << R"(/socket.io/?EIO=4&transport=websocket"})";
    const fs::path scenario = config / "wait.json";
    std::ofstream(scenario) << R"([{"seconds": 3}])";

    const std::string command = "QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 '" HOLDEM_BINARY_DIR
                                "/bin/holdem-client' --config-dir='" +
                                config.string() + "' --screenshot V_LogIn '" +
                                (config / "shot.png").string() + "' --scenario='" + scenario.string() +
                                "' > '" + (config / "run.log").string() + "' 2>&1";
    // The call returns after the client has exited, and a client that could not run fails here
    // instead of passing as one that stayed quiet.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_FALSE(listener.someone_connected());
}

} // namespace
