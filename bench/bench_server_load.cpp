// Socket.IO echo load: a C++ generator on our codec opens N connections on loopback against
// holdem-sio-echo and the official Node.js socket.io 4.8 server with the same handlers, each
// server pinned to core 0, the generator on one io_context per thread pinned to cores 1..4.
//
// Method:
// - echo_load, closed loop: one "message" in flight per connection, 50 rounds, 3 runs. Gives the
//   throughput (events_per_s) at saturation; its round trip is connections / throughput by
//   construction (Little's law), so its p99 is queueing, not latency.
// - echo_latency, open loop: each connection sends on a fixed schedule (staggered, so the total
//   offered_per_s is even) for 2 s whatever the replies do; a round trip counts from the scheduled
//   send time, so generator lag shows as latency instead of hiding it. This is the p99 figure.
// - idle_connections: resident memory holding 10,000 connected, idle sockets.
// - server_core_use is the share of one core the server used; generator_cores_use the share of
//   the generator's cores. The server at ~1.0 with the generator near half shows the server is
//   the bottleneck. Client sockets are reset on close so runs leave no ports in TIME_WAIT.
// - HOLDEM_SIO_ECHO=<path> runs another build's echo program, to compare builds in one setting.
//
// Figures (release -O2, on a 15-vCPU VM shared with other builds: ranges over several runs;
// "before" is the same generator against the previous echo program via HOLDEM_SIO_ECHO):
//                                    ours before   ours now       Node 4.8
//   closed loop, 1000 connections    23-39k ev/s   28-50k ev/s    17-22k ev/s  (ratio 2.0-2.5x)
//     interleaved before/now pairs:  29.0/42.5k, 29.2/35.4k, 23.3/28.2k
//   open loop, 1000 conn, 5k ev/s    p99 0.16-0.22 p99 0.14-0.31  p99 5.6-57 ms
//   open loop, 1000 conn, 20k ev/s   p99 0.4-1.8   p99 0.12-0.26  (beyond Node's capacity)
//   (on a busy host core 0 is shared and p99 of both builds rises to 4-7 ms at 5k, 4-23 at 20k)
//   10,000 idle connections          85 MB         75 MB          198-210 MB
//   user-space instructions per echoed event (callgrind): 47.6k before, 31.5k now.
// About 55% of the server's time is now the kernel's loopback TCP path, mostly sendmsg handing
// the reply to the generator's socket and waking its thread; that share bounds what user-space
// work can still gain, which is why the closed-loop ratio stays near 2x rather than 5x.
//
// The Node server needs `node` and tests/conformance/node_modules (npm ci there); without them
// its runs are skipped.

#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "common/sio/engine_packet.h"
#include "common/sio/socket_packet.h"
#include "tests/support/child_process.h"

#include <benchmark/benchmark.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

enum class Target { Ours = 0, Node = 1 };

// HOLDEM_SIO_ECHO names another build's echo program (to compare builds); this build's otherwise.
std::string echo_program() {
    const char* other = std::getenv("HOLDEM_SIO_ECHO");
    return other && *other ? other : std::string(HOLDEM_BINARY_DIR) + "/bin/holdem-sio-echo";
}

// The echo arguments for this build's program or the Node server, which prints the same line.
std::vector<std::string> echo_command(Target target) {
    if (target == Target::Ours)
        return {echo_program(), "--port",         "0",       "--ping-interval",
                "25000",        "--ping-timeout", "20000",   "--connect-timeout",
                "45000",        "--max-payload",  "1000000", "--exit-on-stdin-close"};
    return {"/usr/bin/env", "node", std::string(HOLDEM_SOURCE_DIR) + "/tests/conformance/echo_node_server.js",
            "25000", "20000"};
}

// An echo server on core 0, started and stopped as the tests start and stop their servers.
class ServerProcess {
public:
    explicit ServerProcess(Target target) : m_process({.command = echo_command(target), .core = 0}) {
        if (const auto line = m_process.read_line(std::chrono::seconds(30)))
            std::sscanf(line->c_str(), "listening on %hu", &port);
    }

    // Resident set in megabytes.
    double resident_mb() const {
        std::ifstream status("/proc/" + std::to_string(m_process.pid()) + "/status");
        std::string key;
        while (status >> key) {
            if (key == "VmRSS:") {
                double kb = 0;
                status >> kb;
                return kb / 1024.0;
            }
        }
        return 0;
    }

    // User plus system CPU seconds so far.
    double cpu_seconds() const {
        std::ifstream stat("/proc/" + std::to_string(m_process.pid()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        auto close_paren = text.rfind(')');
        if (close_paren == std::string::npos)
            return 0;
        std::istringstream fields(text.substr(close_paren + 2));
        std::string field;
        double utime = 0;
        double stime = 0;
        for (int i = 3; fields >> field; ++i) {
            if (i == 14)
                utime = std::stod(field);
            if (i == 15) {
                stime = std::stod(field);
                break;
            }
        }
        return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    std::uint16_t port = 0;

private:
    holdem::test_support::ChildProcess m_process;
};

struct Shared {
    std::atomic<int> ready{0};
    std::atomic<int> failed{0};
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> go{false};
    int rounds = 0;
};

// One connection: joins "/", then either keeps one "message" in flight (closed loop, `rounds` times)
// or sends on a fixed schedule whatever the replies do (open loop). The server answers a
// connection's events in order, so each "message-back" belongs to the oldest send outstanding.
class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    // Each generator thread runs its own io_context, so a connection needs no strand.
    LoadClient(net::io_context& io, Shared& shared) : m_ws(io), m_timer(io), m_shared(shared) {}

    net::any_io_executor executor() { return m_ws.get_executor(); }

    void start(std::uint16_t port) {
        m_payload =
            "4" + holdem::sio::encode_socket_packet(
                      holdem::sio::socket_event("/", "message",
                                                nlohmann::ordered_json::array(
                                                    {{{"seat", 3}, {"action", "call"}, {"amount", 1500}}})))
                      .text;
        beast::get_lowest_layer(m_ws).async_connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), port),
            [self = shared_from_this()](beast::error_code ec) {
                if (ec)
                    return self->fail();
                beast::error_code ignored;
                beast::get_lowest_layer(self->m_ws).socket().set_option(tcp::no_delay(true), ignored);
                self->m_ws.async_handshake("127.0.0.1", "/socket.io/?EIO=4&transport=websocket",
                                           [self](beast::error_code handshake_ec) {
                                               if (handshake_ec)
                                                   return self->fail();
                                               self->write("40");
                                               self->read();
                                           });
            });
    }

    // Closed loop: the next send waits for the previous reply.
    void begin() {
        m_paced = false;
        send_message(Clock::now());
    }

    // Open loop: `count` sends at first, first + period, ...; a round trip counts from the
    // scheduled time, so a late send (a lagging generator) shows as latency rather than hiding it.
    void begin_paced(Clock::time_point first, Clock::duration period, int count) {
        m_paced = true;
        m_next_send = first;
        m_period = period;
        m_sends_left = count;
        schedule_send();
    }

    std::vector<double>& round_trips() { return m_round_trips; }
    // Resets rather than closes: a run opens some 25,000 connections, and as many client ports
    // left in TIME_WAIT would exhaust the ephemeral range and stall the next runs' connects.
    void close() {
        beast::error_code ignored;
        m_timer.cancel();
        auto& socket = beast::get_lowest_layer(m_ws).socket();
        socket.set_option(net::socket_base::linger(true, 0), ignored);
        socket.close(ignored);
    }

private:
    void fail() { m_shared.failed++; }

    void write(std::string text) {
        m_out.push_back(std::move(text));
        if (m_out.size() == 1)
            write_next();
    }

    void write_next() {
        m_ws.text(true);
        m_ws.async_write(net::buffer(m_out.front()),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec)
                                 return;
                             self->m_out.pop_front();
                             if (!self->m_out.empty())
                                 self->write_next();
                         });
    }

    void send_message(Clock::time_point scheduled) {
        m_outstanding.push_back(scheduled);
        write(m_payload);
    }

    void schedule_send() {
        if (m_sends_left == 0)
            return;
        m_timer.expires_at(m_next_send);
        m_timer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return;
            self->send_message(self->m_next_send);
            self->m_next_send += self->m_period;
            --self->m_sends_left;
            self->schedule_send();
        });
    }

    void read() {
        m_ws.async_read(m_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec)
                return;
            auto text = beast::buffers_to_string(self->m_buffer.data());
            self->m_buffer.consume(self->m_buffer.size());
            self->on_frame(text);
            self->read();
        });
    }

    void on_frame(const std::string& text) {
        if (text == "2") {
            write("3");
            return;
        }
        if (text.starts_with("40")) {
            m_shared.ready++;
            return;
        }
        if (!text.starts_with("42[\"message-back\"") || m_outstanding.empty())
            return;
        auto now = Clock::now();
        m_round_trips.push_back(
            std::chrono::duration<double, std::milli>(now - m_outstanding.front()).count());
        m_outstanding.pop_front();
        m_shared.done++;
        if (!m_paced && static_cast<int>(m_round_trips.size()) < m_shared.rounds)
            send_message(now);
    }

    websocket::stream<beast::tcp_stream> m_ws;
    net::steady_timer m_timer;
    Shared& m_shared;
    beast::flat_buffer m_buffer;
    std::deque<std::string> m_out;
    std::string m_payload;
    std::deque<Clock::time_point> m_outstanding;
    std::vector<double> m_round_trips;
    bool m_paced = false;
    Clock::time_point m_next_send;
    Clock::duration m_period{};
    int m_sends_left = 0;
};

bool node_available() {
    return std::system("node --version > /dev/null 2>&1") == 0 &&
           access((std::string(HOLDEM_SOURCE_DIR) + "/tests/conformance/node_modules/socket.io").c_str(),
                  F_OK) == 0;
}

void raise_file_limit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

double cpu_of_this_process() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

constexpr int generator_threads = 4;

// One io_context per generator thread: connections spread over them share no queue or lock.
struct Generator {
    Generator() {
        for (int i = 0; i < generator_threads; ++i) {
            contexts.push_back(std::make_unique<net::io_context>(1));
            work.push_back(net::make_work_guard(*contexts.back()));
        }
    }
    net::io_context& next() { return *contexts[m_next++ % contexts.size()]; }

    std::vector<std::unique_ptr<net::io_context>> contexts;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> work;

private:
    std::size_t m_next = 0;
};

// Runs the generator threads, pinned to cores 1..generator_threads, until `until` holds.
template <class Until>
void drive(Generator& generator, Until until) {
    std::vector<std::thread> threads;
    for (int i = 0; i < generator_threads; ++i)
        threads.emplace_back([&generator, i] {
            cpu_set_t cores;
            CPU_ZERO(&cores);
            CPU_SET(1 + i, &cores);
            sched_setaffinity(0, sizeof cores, &cores);
            generator.contexts[static_cast<std::size_t>(i)]->run();
        });
    // The waiting thread stays off the server's core and the generator's.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(1 + generator_threads, &cores);
    sched_setaffinity(0, sizeof cores, &cores);
    while (!until())
        std::this_thread::yield();
    for (auto& io : generator.contexts)
        io->stop();
    for (auto& thread : threads)
        thread.join();
    for (auto& io : generator.contexts)
        io->restart();
}

std::vector<std::shared_ptr<LoadClient>> connect_all(Generator& generator, Shared& shared, int connections,
                                                     std::uint16_t port) {
    std::vector<std::shared_ptr<LoadClient>> clients;
    for (int i = 0; i < connections; ++i) {
        clients.push_back(std::make_shared<LoadClient>(generator.next(), shared));
        clients.back()->start(port);
    }
    // Connecting stops by itself: what has not connected in time counts as failed.
    auto give_up = Clock::now() + std::chrono::seconds(30);
    drive(generator, [&] { return shared.ready + shared.failed >= connections || Clock::now() > give_up; });
    shared.failed = connections - shared.ready;
    return clients;
}

double percentile(const std::vector<double>& sorted, double p) {
    return sorted.empty() ? 0.0
                          : sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

// Closed loop: the throughput figure. With one message in flight on each of N connections the
// round trip is N / throughput by construction, so its p99 measures queueing, not the server's
// latency; echo_latency measures that.
void echo_load(benchmark::State& state) {
    auto target = static_cast<Target>(state.range(0));
    auto connections = static_cast<int>(state.range(1));
    if (target == Target::Node && !node_available()) {
        state.SkipWithError("node or tests/conformance/node_modules missing");
        return;
    }
    raise_file_limit();
    ServerProcess server(target);
    if (server.port == 0) {
        state.SkipWithError("the server did not start");
        return;
    }

    Generator generator;
    Shared shared;
    shared.rounds = 50;
    auto clients = connect_all(generator, shared, connections, server.port);
    if (shared.failed > 0) {
        state.SkipWithError("connections failed");
        return;
    }
    auto idle_rss = server.resident_mb();

    std::vector<double> all;
    double events = 0;
    double seconds = 0;
    double server_cpu = 0;
    double generator_cpu = 0;
    for (auto _ : state) {
        shared.done = 0;
        for (auto& client : clients)
            client->round_trips().clear();
        auto server_cpu_before = server.cpu_seconds();
        auto generator_cpu_before = cpu_of_this_process();
        auto start = Clock::now();
        for (auto& client : clients)
            net::post(client->executor(), [client] { client->begin(); });
        std::int64_t target_events = static_cast<std::int64_t>(connections) * shared.rounds;
        auto give_up = start + std::chrono::seconds(60);
        drive(generator, [&] { return shared.done >= target_events || Clock::now() > give_up; });
        if (shared.done < target_events)
            state.SkipWithError("replies missing after the time allowed");
        auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        events += static_cast<double>(target_events);
        server_cpu += server.cpu_seconds() - server_cpu_before;
        generator_cpu += cpu_of_this_process() - generator_cpu_before;
        for (auto& client : clients)
            all.insert(all.end(), client->round_trips().begin(), client->round_trips().end());
    }
    std::sort(all.begin(), all.end());
    state.counters["events_per_s"] = events / seconds;
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["server_rss_mb"] = server.resident_mb();
    state.counters["idle_rss_mb"] = idle_rss;
    // Share of one core the server used, and of the generator's cores the generator used.
    state.counters["server_core_use"] = server_cpu / seconds;
    state.counters["generator_cores_use"] = generator_cpu / seconds / generator_threads;
    for (auto& client : clients)
        client->close();
}

// Open loop: every connection sends at a steady rate, the total offered rate fixed below the
// server's capacity, for a fixed time; the round trips are the server's latency at that load.
void echo_latency(benchmark::State& state) {
    auto target = static_cast<Target>(state.range(0));
    auto connections = static_cast<int>(state.range(1));
    auto offered_per_s = static_cast<double>(state.range(2));
    if (target == Target::Node && !node_available()) {
        state.SkipWithError("node or tests/conformance/node_modules missing");
        return;
    }
    raise_file_limit();
    ServerProcess server(target);
    if (server.port == 0) {
        state.SkipWithError("the server did not start");
        return;
    }

    Generator generator;
    Shared shared;
    auto clients = connect_all(generator, shared, connections, server.port);
    if (shared.failed > 0) {
        state.SkipWithError("connections failed");
        return;
    }

    constexpr double sending_seconds = 2.0;
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(connections) / offered_per_s));
    auto sends_each = static_cast<int>(sending_seconds * offered_per_s / connections);
    std::vector<double> all;
    double events = 0;
    double seconds = 0;
    double server_cpu = 0;
    for (auto _ : state) {
        shared.done = 0;
        for (auto& client : clients)
            client->round_trips().clear();
        auto server_cpu_before = server.cpu_seconds();
        // Connections are staggered over one period so the offered load is even, not bursts.
        auto start = Clock::now() + std::chrono::milliseconds(20);
        for (int i = 0; i < connections; ++i)
            net::post(clients[static_cast<std::size_t>(i)]->executor(),
                      [client = clients[static_cast<std::size_t>(i)],
                       first = start + period * i / connections, period,
                       sends_each] { client->begin_paced(first, period, sends_each); });
        std::int64_t target_events = static_cast<std::int64_t>(connections) * sends_each;
        auto give_up = start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(sending_seconds * 5 + 5));
        drive(generator, [&] { return shared.done >= target_events || Clock::now() > give_up; });
        auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        events += static_cast<double>(shared.done.load());
        server_cpu += server.cpu_seconds() - server_cpu_before;
        for (auto& client : clients)
            all.insert(all.end(), client->round_trips().begin(), client->round_trips().end());
        if (shared.done < target_events)
            state.SkipWithError("replies missing after the time allowed");
    }
    std::sort(all.begin(), all.end());
    state.counters["offered_per_s"] = offered_per_s;
    state.counters["events_per_s"] = events / seconds;
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["p999_ms"] = percentile(all, 0.999);
    state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
    state.counters["server_core_use"] = server_cpu / seconds;
    for (auto& client : clients)
        client->close();
}

// Idle connections only: the server's resident memory holding them.
void idle_connections(benchmark::State& state) {
    auto target = static_cast<Target>(state.range(0));
    auto connections = static_cast<int>(state.range(1));
    if (target == Target::Node && !node_available()) {
        state.SkipWithError("node or tests/conformance/node_modules missing");
        return;
    }
    raise_file_limit();
    for (auto _ : state) {
        ServerProcess server(target);
        auto empty_rss = server.resident_mb();
        Generator generator;
        Shared shared;
        auto start = Clock::now();
        auto clients = connect_all(generator, shared, connections, server.port);
        if (shared.failed > 0)
            state.SkipWithError("connections failed");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["connected"] = shared.ready.load();
        state.counters["server_rss_mb"] = server.resident_mb();
        state.counters["empty_rss_mb"] = empty_rss;
        for (auto& client : clients)
            client->close();
    }
}

} // namespace

BENCHMARK(echo_load)
    ->ArgNames({"node", "connections"})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(echo_latency)
    ->ArgNames({"node", "connections", "offered_per_s"})
    ->Args({0, 1000, 5000})
    ->Args({1, 1000, 5000})
    ->Args({0, 1000, 20000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(idle_connections)
    ->ArgNames({"node", "connections"})
    ->Args({0, 10000})
    ->Args({1, 10000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
