/*
 * Checks WebSocket URL parsing on its own, then drives BeastWebSocketConnector against a loopback
 * server. The connector hands its work to FrameQueue, and the handlers change the fixture's flags
 * and frame list when the test thread runs that work in run_until, so the tests read them without
 * a lock. A test therefore connects, pumps the queue until a flag or count is reached, and only
 * then checks results. Locals are declared server first, then connector, then connection, so that
 * unless a test says otherwise they are destroyed in the opposite order.
 */
#include "client/platform/websocket/beast_websocket.h"
#include "client/platform/websocket/websocket_url.h"
#include "tests/sio/loopback_websocket_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace holdem::platform {
namespace {

TEST(WebSocketUrl, ParsesSchemesHostsPortsAndTargets) {
    struct Case {
        const char* url;
        WebSocketScheme scheme;
        const char* host;
        const char* port;
        const char* target;
        const char* host_header;
    };
    const Case cases[] = {
        {"ws://127.0.0.1:10715/socket.io/?EIO=4&transport=websocket", WebSocketScheme::Plain, "127.0.0.1",
         "10715", "/socket.io/?EIO=4&transport=websocket", "127.0.0.1:10715"},
        {"ws://example.com", WebSocketScheme::Plain, "example.com", "80", "/", "example.com"},
        {"wss://example.com/a?b=c#frag", WebSocketScheme::Secure, "example.com", "443", "/a?b=c",
         "example.com"},
        {"wss://example.com?x=1", WebSocketScheme::Secure, "example.com", "443", "/?x=1", "example.com"},
        {"ws://[::1]:8080/p", WebSocketScheme::Plain, "::1", "8080", "/p", "[::1]:8080"},
        {"ws://[::1]/p", WebSocketScheme::Plain, "::1", "80", "/p", "[::1]"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_websocket_url(c.url);
        // ASSERT rather than EXPECT, because the checks after it dereference the result.
        ASSERT_TRUE(parsed) << c.url;
        EXPECT_EQ(parsed->scheme, c.scheme) << c.url;
        EXPECT_EQ(parsed->host, c.host) << c.url;
        EXPECT_EQ(parsed->port, c.port) << c.url;
        EXPECT_EQ(parsed->target, c.target) << c.url;
        EXPECT_EQ(parsed->host_header, c.host_header) << c.url;
    }
    // Ports 0 and 65536 sit just outside the accepted range, and "8a" starts with a digit but is
    // not a number. A colon in an unbracketed host, text between "]" and the port, and user
    // information before "@" are all refused.
    for (const char* bad :
         {"", "http://x/", "ws://", "ws://:80/", "ws://host:0/", "ws://host:65536/", "ws://host:8a/",
          "ws://a:b:c/", "ws://[::1/", "ws://[::1]x/", "ws://us er@host/", "ws://user@host/"}) {
        EXPECT_FALSE(parse_websocket_url(bad)) << bad;
    }
}

// Stands in for the frame thread: the transport posts here and the test runs what arrived.
class FrameQueue {
public:
    void post(std::function<void()> work) {
        {
            std::lock_guard lock(m_mutex);
            m_items.push_back(std::move(work));
        }
        // Notifies after the lock is released, so the woken thread does not at once block on the
        // mutex.
        m_ready.notify_all();
    }
    // Runs posted work on this thread until the predicate holds; false if the generous deadline
    // passed first (a hang, not a timing assumption).
    bool run_until(const std::function<bool()>& done) {
        // One deadline covers the whole call; a batch that arrives does not extend it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The predicate is tested between batches, not between items: a batch once taken is run to
        // its end even if its first item already makes the predicate true.
        while (!done()) {
            std::vector<std::function<void()>> items;
            {
                std::unique_lock lock(m_mutex);
                // The condition on m_items covers work posted before the wait began as well as
                // spurious wakeups.
                if (!m_ready.wait_until(lock, deadline, [&] { return !m_items.empty(); }))
                    return false;
                // Takes the whole batch while locked and runs it unlocked. An item that posts more
                // work would otherwise deadlock on m_mutex, which is not recursive.
                items.swap(m_items);
            }
            for (auto& item : items)
                item();
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::function<void()>> m_items;
};

class BeastTransport : public ::testing::Test {
protected:
    // The posting function captures the fixture, so a connector must not outlive it. A local of
    // the test body meets this, since the body ends before the fixture is destroyed.
    std::unique_ptr<BeastWebSocketConnector> make_connector() {
        WebSocketSettings settings;
        settings.post_to_frame = [this](std::function<void()> work) { frames.post(std::move(work)); };
        return std::make_unique<BeastWebSocketConnector>(std::move(settings));
    }
    // These handlers write to fixture members, so connections given them share one set of flags. A
    // test that connects twice has to reset what it waits for.
    core::WebSocketHandlers recording_handlers() {
        core::WebSocketHandlers handlers;
        handlers.on_open = [this] { opened = true; };
        handlers.on_frame = [this](sio::Frame frame) { received.push_back(std::move(frame)); };
        handlers.on_closed = [this](std::string error) {
            closed = true;
            close_error = std::move(error);
        };
        return handlers;
    }

    FrameQueue frames;
    bool opened = false;
    bool closed = false;
    std::string close_error;
    std::vector<sio::Frame> received;
};

TEST_F(BeastTransport, SendsAndReceivesTextAndBinaryInOrder) {
    testing::LoopbackWebSocketServer server;
    auto connector = make_connector();
    auto connection = connector->connect(server.url(), recording_handlers());
    // Sent before the handshake completes: delivered once it does.
    connection->send({sio::FrameKind::Text, "hello"});
    // The length is given because the payload starts with a zero byte; built from the pointer
    // alone, the string would be empty.
    connection->send({sio::FrameKind::Binary, std::string("\x00\xff", 2)});
    connection->send({sio::FrameKind::Text, "burst"});
    // 103 frames are two echoes at indexes 0 and 1, the texts "m0" to "m99" at 2 to 101, and one
    // binary frame at 102.
    ASSERT_TRUE(frames.run_until([&] { return received.size() == 103 || closed; }));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed) << close_error;
    EXPECT_EQ(server.last_target(), "/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(received[0], (sio::Frame{sio::FrameKind::Text, "hello"}));
    EXPECT_EQ(received[1], (sio::Frame{sio::FrameKind::Binary, std::string("\x00\xff", 2)}));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(received[2 + i].bytes, "m" + std::to_string(i));
    EXPECT_EQ(received[102].kind, sio::FrameKind::Binary);

    // A second close and a send after closing must both be harmless; there is no result to check,
    // only that the calls return.
    connection->close();
    connection->close();
    connection->send({sio::FrameKind::Text, "ignored"});
}

TEST_F(BeastTransport, PeerCloseIsReportedWithoutError) {
    testing::LoopbackWebSocketServer server;
    auto connector = make_connector();
    auto connection = connector->connect(server.url(), recording_handlers());
    // The client does not call close in this test, so the on_closed awaited below has to come from
    // the other end.
    connection->send({sio::FrameKind::Text, "bye"});
    ASSERT_TRUE(frames.run_until([&] { return closed; }));
    EXPECT_TRUE(opened);
    // An empty string marks an orderly end; a failed connection reports a non-empty one, as the
    // next test checks.
    EXPECT_EQ(close_error, "");
}

TEST_F(BeastTransport, FailuresToConnectAreReported) {
    auto connector = make_connector();
    unsigned short free_port = 0;
    {
        testing::LoopbackWebSocketServer server; // its port is free again once it stops
        free_port = server.port();
    }
    auto refused =
        connector->connect("ws://127.0.0.1:" + std::to_string(free_port) + "/", recording_handlers());
    ASSERT_TRUE(frames.run_until([&] { return closed; }));
    EXPECT_FALSE(opened);
    EXPECT_NE(close_error, "");

    // The refused connection left this true. Without the reset, the next run_until would return at
    // once and the old error would be compared.
    closed = false;
    auto invalid = connector->connect("http://127.0.0.1/", recording_handlers());
    ASSERT_TRUE(frames.run_until([&] { return closed; }));
    EXPECT_EQ(close_error, "invalid WebSocket URL");
}

TEST_F(BeastTransport, NoCallbackAfterCloseAndDestructionWhileConnectingIsSafe) {
    testing::LoopbackWebSocketServer silent(testing::LoopbackWebSocketServer::Mode::SilentTcp);
    bool called = false;
    core::WebSocketHandlers handlers;
    handlers.on_open = [&] { called = true; };
    handlers.on_closed = [&](std::string) { called = true; };
    auto connector = make_connector();
    // Three connections cover three endings before the handshake is done: closed twice, destroyed
    // without a close, and left alive after its connector has gone.
    auto pending = connector->connect(silent.url(), handlers);
    auto destroyed = connector->connect(silent.url(), handlers);
    pending->close();
    pending->close();
    destroyed.reset();
    // The connector goes first here: the connection that outlives it is inert.
    auto outlives = connector->connect(silent.url(), handlers);
    connector.reset();
    outlives->send({sio::FrameKind::Text, "x"});
    outlives->close();
    pending.reset();
    outlives.reset();
    frames.run_until([] { return true; });
    EXPECT_FALSE(called);
}

TEST_F(BeastTransport, DestructionWhileReadingIsSafe) {
    testing::LoopbackWebSocketServer server;
    {
        auto connector = make_connector();
        auto connection = connector->connect(server.url(), recording_handlers());
        // Waits for the open connection so that the scope ends with it established, unlike the
        // test above, which tears down during connecting. The connection is declared last and so
        // is destroyed before its connector.
        ASSERT_TRUE(frames.run_until([&] { return opened; }));
    }
    EXPECT_FALSE(closed);
}

} // namespace
} // namespace holdem::platform
