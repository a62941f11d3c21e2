// The realtime endpoint in-process on loopback, behind small applications that answer from
// their own callbacks, the way the echo does.

#include "server/realtime/endpoint.h"
#include "tests/server/test_client.h"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace holdem::server::testing {
namespace {

// Greets on connect; "burst" is answered by three events in order; "relay" sends "relayed" to
// the connection that joined first, through `relay_through` (this endpoint unless told otherwise).
class AnsweringApp final : public SocketApp {
public:
    RealtimeEndpoint* endpoint = nullptr;
    RealtimeEndpoint* relay_through = nullptr;

    bool accepts_namespace(std::string_view nsp) const override { return nsp == "/"; }

    void on_connect(ConnectionId id, const std::string& nsp, const Json&) override {
        {
            std::lock_guard lock(m_mutex);
            m_joined.push_back(id);
        }
        endpoint->emit(id, nsp, "hello", Json::array({{{"id", id}}}));
    }

    void on_event(ConnectionId id, const std::string& nsp, const std::string& name, Json args,
                  std::optional<std::uint64_t>) override {
        if (name == "burst") {
            for (int i = 1; i <= 3; ++i)
                endpoint->emit(id, nsp, "burst", Json::array({{{"n", i}}}));
            return;
        }
        if (name == "relay") {
            ConnectionId first = 0;
            {
                std::lock_guard lock(m_mutex);
                first = m_joined.front();
            }
            (relay_through ? relay_through : endpoint)->emit(first, nsp, "relayed", std::move(args));
        }
    }

    void on_disconnect(ConnectionId, const std::string&) override {}

private:
    std::mutex m_mutex;
    std::vector<ConnectionId> m_joined;
};

// An endpoint on its own I/O thread.
class RunningEndpoint {
public:
    explicit RunningEndpoint(AnsweringApp& app, boost::asio::io_context& io)
        : m_endpoint(io, settings(), app) {
        app.endpoint = &m_endpoint;
    }
    bool start() { return m_endpoint.start(); }
    RealtimeEndpoint& endpoint() { return m_endpoint; }
    std::uint16_t port() const { return m_endpoint.port(); }

private:
    static EndpointSettings settings() {
        EndpointSettings settings;
        settings.port = 0;
        return settings;
    }
    RealtimeEndpoint m_endpoint;
};

class IoThread {
public:
    explicit IoThread(boost::asio::io_context& io) : m_io(io), m_work(boost::asio::make_work_guard(io)) {
        m_thread = std::thread([this] { m_io.run(); });
    }
    ~IoThread() {
        m_work.reset();
        m_io.stop();
        m_thread.join();
    }

private:
    boost::asio::io_context& m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    std::thread m_thread;
};

std::optional<Json> payload_of(const std::optional<Event>& event, const std::string& name) {
    if (!event || event->name != name)
        return std::nullopt;
    return event->payload;
}

TEST(RealtimeEndpoint, AnswersFromTheApplicationsCallbacksArriveInOrder) {
    boost::asio::io_context io;
    AnsweringApp app;
    RunningEndpoint server(app, io);
    ASSERT_TRUE(server.start());
    IoThread thread(io);

    RealtimeClient client;
    ASSERT_TRUE(client.connect(server.port()));
    ASSERT_TRUE(payload_of(client.next_event(), "hello"));
    client.emit("burst", Json::object());
    client.emit("burst", Json::object());
    for (int round = 0; round < 2; ++round)
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(payload_of(client.next_event(), "burst"), Json({{"n", n}}));
    server.endpoint().stop();
}

TEST(RealtimeEndpoint, AnAnswerForAnotherConnectionGoesToThatConnection) {
    boost::asio::io_context io;
    AnsweringApp app;
    RunningEndpoint server(app, io);
    ASSERT_TRUE(server.start());
    IoThread thread(io);

    RealtimeClient first;
    ASSERT_TRUE(first.connect(server.port()));
    ASSERT_TRUE(payload_of(first.next_event(), "hello"));
    RealtimeClient second;
    ASSERT_TRUE(second.connect(server.port()));
    ASSERT_TRUE(payload_of(second.next_event(), "hello"));

    second.emit("relay", Json({{"from", "second"}}));
    EXPECT_EQ(payload_of(first.next_event(), "relayed"), Json({{"from", "second"}}));
    // Nothing went to the sender: its next event is the answer to what it asks next.
    second.emit("burst", Json::object());
    EXPECT_EQ(payload_of(second.next_event(), "burst"), Json({{"n", 1}}));
    server.endpoint().stop();
}

// Connection ids are per endpoint: both endpoints' first connection is 1. An application of one
// endpoint sending through the other, from its own callback on the same thread, reaches the
// other endpoint's connection and not its own.
TEST(RealtimeEndpoint, TwoEndpointsOnOneThreadKeepTheirConnectionsApart) {
    boost::asio::io_context io;
    AnsweringApp app_a;
    AnsweringApp app_b;
    RunningEndpoint a(app_a, io);
    RunningEndpoint b(app_b, io);
    app_a.relay_through = &b.endpoint();
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    IoThread thread(io);

    RealtimeClient on_b;
    ASSERT_TRUE(on_b.connect(b.port()));
    auto hello_b = payload_of(on_b.next_event(), "hello");
    RealtimeClient on_a;
    ASSERT_TRUE(on_a.connect(a.port()));
    auto hello_a = payload_of(on_a.next_event(), "hello");
    ASSERT_TRUE(hello_a && hello_b);
    ASSERT_EQ((*hello_a)["id"], (*hello_b)["id"]);

    on_a.emit("relay", Json({{"via", "b"}}));
    EXPECT_EQ(payload_of(on_b.next_event(), "relayed"), Json({{"via", "b"}}));
    on_a.emit("burst", Json::object());
    EXPECT_EQ(payload_of(on_a.next_event(), "burst"), Json({{"n", 1}}));
    a.endpoint().stop();
    b.endpoint().stop();
}

} // namespace
} // namespace holdem::server::testing
