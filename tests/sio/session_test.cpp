/*
 * Drives a whole client session, from SocketIoRealtime down to the frames it sends, with a
 * scripted transport and a hand-moved clock. Frames given to the connector run the client's
 * handlers at once, while timeouts and retries happen only when a frame advances the clock and
 * calls update. A session needs two handshakes, the Engine.IO open packet and then the Socket.IO
 * connect reply, before it counts as connected. Wire text starts with 4 for a message and then the
 * Socket.IO type, so 42 is an event and 43 an acknowledgement.
 */
#include "client/net/socketio/socketio_realtime.h"
#include "tests/sio/fake_websocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace holdem::net {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* url = "ws://127.0.0.1:10715/socket.io/?EIO=4&transport=websocket";

// A realtime connection over the fake transport, driven by a fake frame clock.
class RealtimeSession : public ::testing::Test {
protected:
    // A random draw of 0 removes the jitter, so retry delays are exactly 1, 2, 4 and 5 seconds.
    RealtimeSession() : realtime(connector, time, ManagerSettings{}, [] { return 0.0; }) {}

    // The clock moves first, so update sees the new time and a deadline reached in this frame
    // fires in it.
    void frame(double seconds) {
        time.advance(seconds);
        realtime.update();
    }
    // Runs frames of 1/8 s (exact in binary) until the given real time.
    void run_until(double real_time) {
        // Steps are not cut short, so a target between two steps is overshot: from 0, a target of
        // 0.3 ends at 0.375.
        while (time.real_time() < real_time)
            frame(0.125);
    }
    // Connects and completes both handshakes.
    void establish(int ping_interval_ms = 25000, int ping_timeout_ms = 20000) {
        // Dials only when nothing has been dialled yet. After a reconnect it completes the
        // handshakes on the newest attempt, so tests can call it again.
        if (connector.attempt_count() == 0)
            realtime.connect(url);
        connector.open(ping_interval_ms, ping_timeout_ms);
        connector.receive("40{\"sid\":\"s1\"}");
        ASSERT_TRUE(realtime.connected());
    }

    // Declared before realtime, so the clock and connector are built before it and destroyed after
    // it.
    core::Time time;
    testing::FakeWebSocketConnector connector;
    SocketIoRealtime realtime;
};

TEST_F(RealtimeSession, HandshakeSendsAuthAndFlushesBufferedEventsInOrder) {
    realtime.set_auth(sio::Json{{"token", "abc"}});
    realtime.emit("first", sio::Json{{"A", "1"}});
    realtime.connect(url);
    realtime.emit("second", sio::Json{{"B", "2"}});
    EXPECT_EQ(connector.last().url, url);
    EXPECT_FALSE(realtime.connected());

    connector.open();
    // Only the connect packet with the auth data may go out here. Both buffered events wait until
    // the server has accepted the namespace.
    EXPECT_EQ(connector.sent_texts(), Strings{R"(40{"token":"abc"})"});
    EXPECT_FALSE(realtime.connected());

    connector.receive(R"(40{"sid":"s1"})");
    EXPECT_TRUE(realtime.connected());
    EXPECT_EQ(realtime.socket().id(), "s1");
    EXPECT_EQ(connector.sent_texts(),
              (Strings{R"(40{"token":"abc"})", R"(42["first",{"A":"1"}])", R"(42["second",{"B":"2"}])"}));
}

TEST_F(RealtimeSession, AnswersPingsAndNeverPingsItself) {
    establish(300, 200);
    for (int i = 0; i < 5; ++i) {
        // Each round takes 0.375 s, under the 0.5 s of silence allowed. Five rounds last 1.875 s,
        // so the session survives only if every ping restarts that limit.
        run_until(time.real_time() + 0.3);
        connector.receive("2");
    }
    const auto sent = connector.sent_texts();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "3"), 5);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "2"), 0);
    EXPECT_TRUE(realtime.connected());
    EXPECT_EQ(connector.attempt_count(), 1u);
}

TEST_F(RealtimeSession, SilentServerIsDroppedAfterIntervalPlusTimeoutAndReconnected) {
    establish(300, 200);
    // The limit is 300 + 200 ms. At exactly 0.5 s the session is still up, and the next frame, at
    // 0.625 s, drops it.
    run_until(0.5);
    EXPECT_TRUE(realtime.connected()) << "still within pingInterval + pingTimeout";
    frame(0.125);
    EXPECT_FALSE(realtime.connected());
    EXPECT_TRUE(connector.last().closed);
    EXPECT_EQ(realtime.manager().state(), ManagerState::WaitingToReconnect);

    // First retry after 1 s (the random source draws no jitter).
    const double lost_at = time.real_time();
    run_until(lost_at + 0.875);
    EXPECT_EQ(connector.attempt_count(), 1u);
    run_until(lost_at + 1.0);
    ASSERT_EQ(connector.attempt_count(), 2u);
    establish();
    EXPECT_EQ(realtime.manager().reconnect_attempts(), 0u) << "the back-off resets on success";
}

TEST_F(RealtimeSession, ReconnectDelaysDoubleToFiveSecondsWhileAttemptsFail) {
    establish();
    connector.drop("connection reset");
    std::vector<double> gaps;
    double last = time.real_time();
    while (gaps.size() < 5) {
        const auto before = connector.attempt_count();
        // Unlike 1/8, 0.05 is not exact in binary, so a retry may come up to a frame late. The
        // tolerance of 0.051 covers that.
        frame(0.05);
        if (connector.attempt_count() == before)
            continue;
        gaps.push_back(time.real_time() - last);
        last = time.real_time();
        // Failing the attempt in the frame that dialled it makes the next gap consist of the
        // back-off delay alone.
        connector.drop("connection refused");
    }
    const std::vector<double> expected = {1, 2, 4, 5, 5};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(gaps[i], expected[i], 0.051) << i;
}

TEST_F(RealtimeSession, DeliberateCloseNeverReconnectsAndIsSafeTwice) {
    establish();
    realtime.close();
    // The client says goodbye with a Socket.IO disconnect before it closes the transport.
    EXPECT_EQ(connector.sent_texts().back(), "41");
    EXPECT_TRUE(connector.last().closed);
    realtime.close();
    // Thirty seconds is far beyond the longest delay of 5 s, so a retry left scheduled would show
    // up as a second attempt.
    run_until(30);
    EXPECT_EQ(connector.attempt_count(), 1u);
    EXPECT_FALSE(realtime.connected());
    EXPECT_EQ(realtime.manager().state(), ManagerState::Closed);
}

TEST_F(RealtimeSession, CloseFromEveryStateStopsReconnecting) {
    realtime.close(); // never opened
    realtime.connect(url);
    realtime.close(); // opening
    EXPECT_TRUE(connector.last().closed);

    realtime.connect(url);
    connector.open();
    connector.drop();
    EXPECT_EQ(realtime.manager().state(), ManagerState::WaitingToReconnect);
    realtime.close(); // waiting for the next attempt
    run_until(30);
    // The two attempts are the two connect calls. None came from a retry.
    EXPECT_EQ(connector.attempt_count(), 2u);
}

TEST_F(RealtimeSession, ServerDisconnectIsFinal) {
    establish();
    // A Socket.IO disconnect is a decision by the server and ends the session. The bare Engine.IO
    // close packet "1" is instead treated as a lost transport and retried.
    connector.receive("41");
    EXPECT_FALSE(realtime.connected());
    EXPECT_TRUE(connector.last().closed);
    run_until(30);
    EXPECT_EQ(connector.attempt_count(), 1u);
}

TEST_F(RealtimeSession, LostTransportReconnectsForEveryCause) {
    const std::vector<std::pair<const char*, std::function<void(testing::FakeWebSocketConnector&)>>> causes =
        {
            {"peer closed", [](auto& c) { c.drop(); }},
            {"transport error", [](auto& c) { c.drop("broken pipe"); }},
            {"engine close packet", [](auto& c) { c.receive("1"); }},
            {"unknown engine packet", [](auto& c) { c.receive("9"); }},
            {"malformed socket packet", [](auto& c) { c.receive("42{oops"); }},
            {"empty frame", [](auto& c) { c.receive(""); }},
            {"stray binary frame", [](auto& c) { c.receive_binary("x"); }},
            {"second open packet", [](auto& c) { c.open(); }},
        };
    for (const auto& [label, cause] : causes) {
        // The first round dials. Later rounds complete the retry that the previous round ended
        // with, which also resets the back-off, so 1 s is enough each time.
        establish();
        const auto attempts = connector.attempt_count();
        cause(connector);
        EXPECT_FALSE(realtime.connected()) << label;
        // The fake does not set this flag when it drops a connection, so it proves that the client
        // let go of the old one.
        EXPECT_TRUE(connector.last().closed) << label;
        run_until(time.real_time() + 1.0);
        EXPECT_EQ(connector.attempt_count(), attempts + 1) << label;
    }
}

TEST_F(RealtimeSession, HandshakeFailuresRetry) {
    const auto next_attempt = [&] {
        const auto before = connector.attempt_count();
        // The time bound ends the loop if no retry comes. Here the retries fall at 1, 3 and 27 s,
        // well inside it.
        while (connector.attempt_count() == before && time.real_time() < 60)
            frame(0.125);
    };
    realtime.connect(url);
    connector.drop("connection refused");
    next_attempt();
    ASSERT_EQ(connector.attempt_count(), 2u);

    connector.receive("40{\"sid\":\"x\"}"); // a message before the open packet
    EXPECT_TRUE(connector.last().closed);
    next_attempt();
    ASSERT_EQ(connector.attempt_count(), 3u);

    // A server that accepts the WebSocket but never sends the open packet.
    const double started = time.real_time();
    // The open packet has 20 s to arrive. The attempt is still open one frame earlier and is given
    // up at exactly 20 s.
    run_until(started + 19.875);
    EXPECT_FALSE(connector.last().closed);
    run_until(started + 20.0);
    EXPECT_TRUE(connector.last().closed);
    next_attempt();
    EXPECT_EQ(connector.attempt_count(), 4u);
}

TEST_F(RealtimeSession, ConnectReplacesAnOpenConnection) {
    establish();
    realtime.connect(url);
    // The new attempt is dialled within connect itself, with no back-off and no update in between.
    EXPECT_EQ(connector.attempt_count(), 2u);
    EXPECT_FALSE(realtime.connected());
    establish();
    EXPECT_EQ(connector.attempt_count(), 2u);
}

TEST_F(RealtimeSession, HandlersRunInRegistrationOrderWithTheFirstArgument) {
    Strings seen;
    realtime.on("Ping", [&](const auto& payload) { seen.push_back("a:" + payload.value("Value", "")); });
    realtime.on("Ping", [&](const auto& payload) { seen.push_back("b:" + payload.value("Value", "")); });
    realtime.on("Other", [&](const auto& payload) { seen.push_back("other:" + payload.dump()); });
    establish();
    connector.receive(R"(42["Ping",{"Value":"1"}])");
    // An event without arguments gives its handler a null payload. Arguments after the first are
    // dropped at this level, as the "ignored" row shows.
    connector.receive(R"(42["Other"])");
    connector.receive(R"(42["Unknown",{}])");
    connector.receive(R"(42["Ping",{"Value":"2"},"ignored"])");
    EXPECT_EQ(seen, (Strings{"a:1", "b:1", "other:null", "a:2", "b:2"}));
}

TEST_F(RealtimeSession, OffRemovesEveryHandlerEvenDuringDispatch) {
    Strings seen;
    realtime.on("E", [&](const auto&) {
        seen.push_back("first");
        // Removal takes effect inside the running dispatch: the second handler is skipped for this
        // very event, and the first is not called again for the next.
        realtime.off("E");
    });
    realtime.on("E", [&](const auto&) { seen.push_back("second"); });
    establish();
    connector.receive(R"(42["E",{}])");
    connector.receive(R"(42["E",{}])");
    EXPECT_EQ(seen, Strings{"first"});

    realtime.on("E", [&](const auto&) { seen.push_back("again"); });
    connector.receive(R"(42["E",{}])");
    EXPECT_EQ(seen, (Strings{"first", "again"}));
}

TEST_F(RealtimeSession, HandlerMayCloseTheConnection) {
    realtime.on("VersionCheck", [&](const auto&) { realtime.close(); });
    Strings seen;
    realtime.on("VersionCheck", [&](const auto&) { seen.push_back("still runs"); });
    establish();
    connector.receive(R"(42["VersionCheck",{"Version":true}])");
    connector.receive(R"(42["VersionCheck",{"Version":true}])");
    EXPECT_FALSE(realtime.connected());
    // Closing does not cut the dispatch short, unlike off, so the second handler still sees the
    // first event. The second event is not delivered because the connection is closed.
    EXPECT_EQ(seen, Strings{"still runs"});
    run_until(30);
    EXPECT_EQ(connector.attempt_count(), 1u);
}

TEST_F(RealtimeSession, EventsOfOtherNamespacesAreNotDelivered) {
    int calls = 0;
    realtime.on("E", [&](const auto&) { ++calls; });
    establish();
    // An event for another namespace is dropped quietly. It is not a protocol error, so the
    // session stays up.
    connector.receive(R"(42/admin,["E",{}])");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(realtime.connected());
}

TEST_F(RealtimeSession, ConnectErrorLeavesTheSessionUnconnected) {
    sio::Json error;
    SocketListener listener;
    listener.on_connect_error = [&](const sio::Json& data) { error = data; };
    // The listener is moved in before connecting, so the refusal that follows the open packet
    // reaches it.
    realtime.set_listener(std::move(listener));
    realtime.connect(url);
    connector.open();
    connector.receive(R"(44{"message":"Not authorized"})");
    EXPECT_FALSE(realtime.connected());
    EXPECT_EQ(error.value("message", ""), "Not authorized");
}

TEST_F(RealtimeSession, DestroyingWhileConnectingIsSafe) {
    auto other = std::make_unique<SocketIoRealtime>(connector, time);
    other->connect(url);
    other.reset();
    // Destroying the client must close the attempt. The fake then discards the next two calls,
    // which would otherwise run handlers of an object that is gone.
    EXPECT_TRUE(connector.last().closed);
    connector.open(); // ignored by the closed attempt
    connector.drop();
}

// Works on the Socket beneath the realtime wrapper. Its handlers receive the whole argument array
// and a reply function, and it can ask for acknowledgements.
class SocketAcks : public RealtimeSession {
protected:
    Socket& socket() { return realtime.socket(); }
};

TEST_F(SocketAcks, AnswersArriveByIdAndIdsIncrease) {
    Strings answers;
    establish();
    for (const char* name : {"a", "b"})
        socket().emit_with_ack(
            name, sio::Json::array({1}), [&, name](AckOutcome outcome, const sio::Json& args) {
                answers.push_back(std::string(name) +
                                  (outcome == AckOutcome::Answered ? ":" + args.dump() : ":failed"));
            });
    const auto sent = connector.sent_texts();
    EXPECT_EQ(sent[sent.size() - 2], R"(420["a",1])");
    EXPECT_EQ(sent.back(), R"(421["b",1])");
    // Answers come in reverse order, so matching has to go by id: 431 is a message, an
    // acknowledgement and id 1, which belongs to b.
    connector.receive(R"(431["ok"])");
    connector.receive(R"(430[])");
    connector.receive(R"(437[])"); // unknown ids are ignored
    EXPECT_EQ(answers, (Strings{R"(b:["ok"])", "a:[]"}));
}

TEST_F(SocketAcks, TimeOutOnTheRealClockAndFailOnDisconnect) {
    std::vector<AckOutcome> outcomes;
    const auto record = [&](AckOutcome outcome, const sio::Json&) { outcomes.push_back(outcome); };
    establish();
    socket().emit_with_ack("slow", sio::Json::array(), record, 2.0);
    // Without a timeout argument this request is still pending after the other one expires, and it
    // is the lost connection that fails it.
    socket().emit_with_ack("lost", sio::Json::array(), record);
    run_until(1.875);
    EXPECT_TRUE(outcomes.empty());
    run_until(2.0);
    EXPECT_EQ(outcomes, std::vector<AckOutcome>{AckOutcome::TimedOut});
    // The expired request has been removed, so the late answer finds no callback and nothing is
    // reported twice.
    connector.receive(R"(430[])"); // too late: already reported
    connector.drop();
    EXPECT_EQ(outcomes, (std::vector<AckOutcome>{AckOutcome::TimedOut, AckOutcome::Disconnected}));
}

TEST_F(SocketAcks, BufferedEmitKeepsItsAckAcrossAReconnect) {
    std::vector<AckOutcome> outcomes;
    establish();
    connector.drop();
    // Emitted while the connection is down, the event is queued with its callback and goes out
    // with id 0 after the reconnect. A request already sent when the connection drops fails
    // instead.
    socket().emit_with_ack("later", sio::Json::array(),
                           [&](AckOutcome outcome, const sio::Json&) { outcomes.push_back(outcome); });
    run_until(time.real_time() + 1.0);
    establish();
    EXPECT_EQ(connector.sent_texts().back(), R"(420["later"])");
    connector.receive(R"(430[])");
    EXPECT_EQ(outcomes, std::vector<AckOutcome>{AckOutcome::Answered});
}

TEST_F(SocketAcks, ServerRequestsAreAnsweredOnce) {
    socket().on("ask", [](const sio::Json& args, const AckReply& reply) {
        ASSERT_TRUE(reply);
        // The id 15 of the request comes back in the reply, so 41 + 1 gives 4315[42]. The second
        // call is ignored, since a request gets one answer.
        reply(sio::Json::array({args.at(0).get<int>() + 1}));
        reply(sio::Json::array({0}));
    });
    // An event without an id expects no answer, so its reply function is empty and must be tested
    // before it is called.
    socket().on("tell", [](const sio::Json&, const AckReply& reply) { EXPECT_FALSE(reply); });
    establish();
    connector.receive(R"(4215["ask",41])");
    connector.receive(R"(42["tell"])");
    const auto sent = connector.sent_texts();
    EXPECT_EQ(sent.back(), R"(4315[42])");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "4315[0]"), 0);
}

TEST_F(SocketAcks, BinaryEventsAreReassembled) {
    sio::Json received;
    socket().on("file", [&](const sio::Json& args, const AckReply&) { received = args; });
    establish();
    connector.receive(R"(451-["file",{"_placeholder":true,"num":0}])");
    // The text frame only announces the attachment. The handler must wait for the bytes, or it
    // would be given a placeholder in their place.
    EXPECT_TRUE(received.is_null());
    connector.receive_binary(std::string("\x01\x02", 2));
    ASSERT_TRUE(received.is_array());
    ASSERT_TRUE(received.at(0).is_binary());
    EXPECT_EQ(received.at(0).get_binary().size(), 2u);

    socket().emit("up", sio::Json::array({sio::Json::binary({9})}));
    const auto& frames = connector.last().sent;
    // The text goes out before its attachment, so it is the second to last frame and the raw bytes
    // are the last.
    EXPECT_EQ(frames[frames.size() - 2].bytes, R"(451-["up",{"_placeholder":true,"num":0}])");
    EXPECT_EQ(frames.back(), (sio::Frame{sio::FrameKind::Binary, std::string("\x09", 1)}));
}

} // namespace
} // namespace holdem::net
