// The screenshot's stand-in network, scripted by a scenario: an injected event reaches the
// client's handler through its real Socket.IO connection, and a given answer reaches the caller.
#include "client/app/qt/offline_network.h"
#include "client/core/frame/frame_loop.h"
#include "client/net/socketio/socketio_realtime.h"

#include <gtest/gtest.h>

namespace holdem::app {
namespace {

using Json = nlohmann::ordered_json;

// Drives the real realtime client over the scripted connector. The client reads the loop's clock,
// so time passes for it only through frames(), and both loop and connector are declared before it
// because it is constructed from them.
struct StandInRealtime : ::testing::Test {
    core::FrameLoop loop;
    OfflineWebSocketConnector connector;
    net::SocketIoRealtime realtime{connector, loop.time()};
    std::vector<Json> rooms;
    std::string error;

    StandInRealtime() {
        realtime.on("RoomsInfo", [this](const Json& payload) { rooms.push_back(payload); });
    }
    // The tick comes first so that update() sees the time already advanced.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.tick(1.0 / 60);
            realtime.update();
        }
    }
};

TEST_F(StandInRealtime, AnInjectedEventReachesTheHandlerOverAnOpenedConnection) {
    realtime.connect("ws://127.0.0.1:1/socket.io/?EIO=4&transport=websocket");
    frames(3);
    EXPECT_FALSE(realtime.connected()) << "nobody answers until a scenario speaks";

    const Json payload = {{"Rooms", Json::array({{{"Room_ID", "r-1"}, {"Password", "****"}}})}};
    // No frame runs between this call and the checks, so deliver() itself has to open the
    // connection and carry the event to the handler.
    ASSERT_TRUE(connector.deliver("RoomsInfo", payload, error)) << error;
    EXPECT_TRUE(realtime.connected());
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0], payload);

    // 3600 frames of 1/60 s are one minute of the loop's time.
    frames(60 * 60);
    EXPECT_TRUE(realtime.connected()) << "a stand-in that never pings is not timed out";
    ASSERT_TRUE(connector.deliver("RoomsInfo", Json::object(), error)) << error;
    EXPECT_EQ(rooms.size(), 2u);
}

TEST_F(StandInRealtime, WithoutAConnectionTheEventIsRefused) {
    EXPECT_FALSE(connector.connection_asked());
    EXPECT_FALSE(connector.deliver("RoomsInfo", Json::object(), error));
    EXPECT_NE(error.find("no realtime connection"), std::string::npos) << error;

    realtime.connect("ws://127.0.0.1:1/socket.io/?EIO=4&transport=websocket");
    // The attempt was never answered, so closing it must also withdraw the request that deliver()
    // would otherwise complete.
    realtime.close();
    EXPECT_FALSE(connector.deliver("RoomsInfo", Json::object(), error))
        << "a closed connection takes nothing";
    EXPECT_TRUE(rooms.empty());
}

TEST(StandInWeb, GivenEndpointsAreAnsweredLaterOthersFail) {
    OfflineHttpClient http;
    std::vector<std::function<void()>> later;
    // Work is collected here and run by the test, which makes the moment of each answer visible.
    http.deliver_through([&](std::function<void()> work) { later.push_back(std::move(work)); });
    // The key is only the tail of the address: the call below puts host and base path in front and
    // still matches.
    http.answer("Lobby/Mail.php", R"({"old":1})");
    http.answer("Lobby/Mail.php", R"({"mail":[]})");

    std::vector<core::HttpResponse> answers;
    const auto call = [&](std::string url) {
        http.send({std::move(url), core::HttpForm{}, {}},
                  [&](core::HttpResponse r) { answers.push_back(std::move(r)); });
    };
    call("http://127.0.0.1:8080/RevevuVav/Lobby/Mail.php");
    call("http://127.0.0.1:8080/RevevuVav/Login/GameState.php");
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    // Running the work in call order makes answers[0] the mail reply and answers[1] the endpoint
    // without an answer, which reports status 0 and an error text.
    for (auto& work : later)
        work();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].body, R"({"mail":[]})") << "the later answer replaced the earlier";
    EXPECT_EQ(answers[1].status, 0);
    EXPECT_FALSE(answers[1].error.empty());
}

} // namespace
} // namespace holdem::app
