// Frames whose JSON objects are as wide as the frame limit allows must not hold up other
// connections: neither the game server (its web API included) nor the conformance echo.

#include "tests/server/server_e2e.h"
#include "tests/support/child_process.h"

#include <cstdio>

namespace holdem::server::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t frame_limit = 1'000'000; // the servers' default maxPayload
constexpr auto answer_bound = 200ms;
// The frames are read in pieces between other work; keep asking for this long after they went, so
// that the asking overlaps their parsing.
constexpr auto watch_time = 1s;

// `head` + one object with as many members as fit + `tail`, just under the frame limit.
std::string widest_frame(const std::string& head, const std::string& tail) {
    std::string frame = head + "{";
    for (std::size_t i = 0;; ++i) {
        std::string member = (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
        if (frame.size() + member.size() + 1 + tail.size() >= frame_limit)
            break;
        frame += member;
    }
    return frame + "}" + tail;
}

enum class WideObject { EventArgument, ConnectAuth };

// Connections that each send one widest frame, right after CONNECT or as the CONNECT itself. All
// are open before the first frame goes, so that no opening waits behind a frame being read.
std::vector<std::unique_ptr<RealtimeClient>> send_wide_frames(std::uint16_t port, WideObject where,
                                                              int count) {
    std::vector<std::unique_ptr<RealtimeClient>> senders;
    for (int i = 0; i < count; ++i) {
        senders.push_back(std::make_unique<RealtimeClient>());
        EXPECT_TRUE(senders.back()->open(port));
        if (where == WideObject::EventArgument)
            senders.back()->send_text("40");
    }
    const auto frame =
        where == WideObject::EventArgument ? widest_frame("42[\"RoomsInfo\",", "]") : widest_frame("40", "");
    for (auto& sender : senders)
        sender->send_text(frame);
    return senders;
}

// The conformance echo program; it stops when its standard input closes.
struct EchoProcess {
    EchoProcess()
        : process({.command = {HOLDEM_ECHO_PROGRAM, "--port", "0", "--max-payload",
                               std::to_string(frame_limit), "--exit-on-stdin-close"},
                   .stop_limit = 2s}) {
        if (const auto line = process.read_line(30s))
            std::sscanf(line->c_str(), "listening on %hu", &port);
    }
    test_support::ChildProcess process;
    std::uint16_t port = 0;
};

class WideFrames : public ServerE2E, public ::testing::WithParamInterface<WideObject> {};

// Each round must be answered within the bound, for as long as the watch lasts.
template <class Round>
void expect_prompt_answers(Round round) {
    const auto watch_end = SteadyClock::now() + watch_time;
    int rounds = 0;
    while (SteadyClock::now() < watch_end) {
        const auto start = SteadyClock::now();
        round();
        ASSERT_LE(elapsed_since(start), answer_bound) << "round " << rounds;
        ++rounds;
    }
}

TEST_P(WideFrames, LeaveASignInAndAHandshakeAnsweredAtOnce) {
    // The rounds sign in far more often than a person would.
    auto server = start_server(
        {"--sign-ins-per-minute-per-address", "1000000", "--sign-ins-per-minute-per-account", "1000000"});
    ASSERT_TRUE(server->listening()) << server->log_text();

    auto senders = send_wide_frames(server->realtime_port, GetParam(), 3);
    expect_prompt_answers([&] {
        EXPECT_EQ(sign_in(server->web_port, first_account).value("retCode", 0), 1);
        RealtimeClient newcomer;
        EXPECT_TRUE(newcomer.connect(server->realtime_port));
    });
    for (auto& sender : senders)
        EXPECT_TRUE(sender->wait_closed()) << "a frame the guard refuses closes its connection";
}

TEST_P(WideFrames, LeaveTheEchoAnsweringAtOnce) {
    EchoProcess echo;
    ASSERT_NE(echo.port, 0);

    auto senders = send_wide_frames(echo.port, GetParam(), 3);
    expect_prompt_answers([&] {
        RealtimeClient newcomer;
        EXPECT_TRUE(newcomer.connect(echo.port));
    });
    for (auto& sender : senders)
        EXPECT_TRUE(sender->wait_closed());
}

INSTANTIATE_TEST_SUITE_P(Objects, WideFrames,
                         ::testing::Values(WideObject::EventArgument, WideObject::ConnectAuth),
                         [](const auto& info) {
                             return info.param == WideObject::EventArgument ? "EventArgument" : "ConnectAuth";
                         });

} // namespace
} // namespace holdem::server::testing
