/*
 * Drives the session frame by frame against a fake socket, device and scene loader, and checks
 * which packets leave, in what order and when. SocketEmit puts packets in a queue that lets one go
 * per frame, once the transport is up and "Redis_CONNECT" has confirmed the connection; tests that
 * skip this handshake set Connection by hand. SendPacket goes to the socket without the queue. A
 * pending reconnection puts "Re_Connect" ahead of older packets, and a long loss of network ends
 * the session and empties the queue.
 */
#include "client/core/scene/node.h"
#include "common/log.h"
#include "session_fakes.h"

#include <gtest/gtest.h>

namespace holdem::net {
namespace {

using testing::SessionFixture;
using Names = std::vector<std::string>;

TEST(SendQueue, PacketsQueuedBeforeConfirmationLeaveOnePerFrameAfterIt) {
    SessionFixture f;
    f.session.SocketEmit("Money Check");
    f.session.SocketEmit("RoomsInfo");
    f.session.SocketEmit("RequestUserList");
    f.frames(3);
    EXPECT_TRUE(f.socket.emitted.empty());

    f.data.User_Name = ""; // keeps the confirmation from queueing "Re_Connect"
    f.socket.deliver("Redis_CONNECT", {{"RetCode", 1}});
    // Put back before the first frame, because "Money Check" carries the player's name.
    f.data.User_Name = "Kim";
    Names sent;
    for (int frame = 0; frame < 3; ++frame) {
        f.frame();
        sent = f.socket.emitted_names();
        // Counting after each frame (1, 2, 3) catches a burst that the final list alone would not
        // show.
        EXPECT_EQ(sent.size(), static_cast<std::size_t>(frame + 1));
    }
    EXPECT_EQ(sent, (Names{"Money Check", "RoomsInfo", "RequestUserList"}));
}

TEST(SendQueue, ReConnectLeavesFirstWhileAReconnectionIsPending) {
    SessionFixture f;
    f.session.Connection = true;
    f.data.Node_ReConnection = true;
    f.session.SocketEmit("Betting", {std::string("CALL"), std::int64_t{100}});
    f.session.SocketEmit("Re_Connect");
    f.session.SocketEmit("ACTION");
    f.data.Room_Action = "CALL";

    std::vector<Names> per_frame;
    for (int frame = 0; frame < 4; ++frame) {
        // Remembers how much had been sent before the frame, so that a frame which sends nothing
        // is recorded as an empty list.
        const auto before = f.socket.emitted.size();
        f.frame();
        Names this_frame;
        for (auto i = before; i < f.socket.emitted.size(); ++i)
            this_frame.push_back(f.socket.emitted[i].event);
        per_frame.push_back(this_frame);
    }
    // The first frame sends nothing, and the order afterwards is that of a queue whose head went
    // to the back: "Betting" was queued first and leaves last.
    EXPECT_EQ(per_frame, (std::vector<Names>{{}, {"Re_Connect"}, {"ACTION"}, {"Betting"}}));
    EXPECT_FALSE(f.data.Node_ReConnection);
}

TEST(SendQueue, AnAddressChangeRotatesOnePacketThenSendingResumes) {
    SessionFixture f;
    f.session.Connection = true;
    f.session.SocketEmit("Money Check");
    f.session.SocketEmit("RoomsInfo");
    // The device now reports an address the session does not know yet. The next frame takes it
    // over and sends nothing.
    f.device.addresses = {"192.0.2.99", "127.0.0.1"};
    f.frame();
    EXPECT_TRUE(f.socket.emitted.empty());
    EXPECT_EQ(f.session.ip, "192.0.2.99");
    f.frames(2);
    // "Money Check" was at the head when the address changed and went to the back, so "RoomsInfo"
    // overtakes it. Neither packet is lost.
    EXPECT_EQ(f.socket.emitted_names(), (Names{"RoomsInfo", "Money Check"}));
}

TEST(SendQueue, AHeldPacketWaitsForTheConfirmationWhenTheTransportIsBackFirst) {
    SessionFixture f;
    f.session.Connection = true;
    f.socket.is_connected = false;
    f.session.SocketEmit("Betting", {std::string("CALL"), std::int64_t{100}});
    f.data.Room_Action = "CALL";
    f.frames(3);

    // The transport is back a frame before the server has bound the socket to the player.
    f.socket.is_connected = true;
    f.frames(3);
    EXPECT_TRUE(f.socket.emitted.empty()) << "nothing may leave before \"Redis_CONNECT\"";
    // The test set this to true, so the outage itself has withdrawn the confirmation. A transport
    // that is back is therefore not enough to send.
    EXPECT_FALSE(f.session.Connection);

    f.socket.deliver("Redis_CONNECT", {{"RetCode", 1}});
    f.frames(3);
    // Nobody queued "Re_Connect" here: the confirmation does so when the player has a name. Three
    // frames leave room for one that sends nothing while the queue is reordered.
    EXPECT_EQ(f.socket.emitted_names(), (Names{"Re_Connect", "Betting"}));
}

TEST(SendQueue, HoldsPacketsWhileTheTransportIsDown) {
    SessionFixture f;
    f.session.Connection = true;
    f.socket.is_connected = false;
    f.session.SocketEmit("Betting", {std::string("FOLD"), std::int64_t{0}});
    f.frames(10);
    // Ten frames without a transport neither send the bet nor drop it.
    ASSERT_EQ(f.session.m_SendPackets.size(), 1u);

    // The reconnection is confirmed: "Re_Connect" goes first, then the held bet.
    f.socket.is_connected = true;
    // Here the confirmation arrives before any frame has run with the transport back, unlike in
    // the test above.
    f.socket.deliver("Redis_CONNECT", {{"RetCode", 1}});
    f.frames(3);
    EXPECT_EQ(f.socket.emitted_names(), (Names{"Re_Connect", "Betting"}));
}

// session_kept is the expected answer for the network flag, the player's name and the scene alike.
struct OfflineCase {
    const char* name;
    const char* scene;
    double seconds_offline;
    bool session_kept;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside
// OfflineCase. Failures then show the case's name and not its raw bytes.
void PrintTo(const OfflineCase& c, std::ostream* out) {
    *out << c.name;
}

class OfflineCountDown : public ::testing::TestWithParam<OfflineCase> {};

TEST_P(OfflineCountDown, EndsTheSessionOnlyAfterFiveSecondsOutsideLogin) {
    const auto& param = GetParam();
    SessionFixture f;
    f.scenes.active = param.scene;
    f.session.Connection = true;
    f.data.Network_Connection = true;
    f.session.SocketEmit("Money Check");
    f.session.SocketEmit("RoomsInfo");
    f.frame(); // "Money Check" leaves while the network is up

    f.device.reachability_value = core::NetworkReachability::NotReachable;
    // Turns seconds into frames of 0.1 s, rounding to the nearest: 4.9 gives 49.5, cut to 49, and
    // 5.1 gives 51. Without the added half, a product just below a whole number would lose a
    // frame.
    const int frames = static_cast<int>(param.seconds_offline * 10 + 0.5);
    f.frames(frames, 0.1);
    EXPECT_EQ(f.data.Network_Connection, param.session_kept);
    // The network comes back for one frame, to show that an ended session stays ended and a kept
    // one goes on.
    f.device.reachability_value = core::NetworkReachability::ViaLocalAreaNetwork;
    f.frame();

    // An absent name and an empty one both count as signed out.
    EXPECT_EQ(f.data.User_Name.has_value() && !f.data.User_Name->empty(), param.session_kept);
    if (param.session_kept) {
        EXPECT_EQ(f.scenes.active, param.scene);
    }
}

// 4.9 s and 5.1 s lie on either side of the limit, while the login scene needs only a single
// frame. The names become part of the test names, which may not contain a dot, hence "4_9s".
INSTANTIATE_TEST_SUITE_P(Scenes, OfflineCountDown,
                         ::testing::Values(OfflineCase{"LobbyKeptAfter4_9s", "V_Lobby", 4.9, true},
                                           OfflineCase{"LobbyEndedAfter5_1s", "V_Lobby", 5.1, false},
                                           OfflineCase{"TableEndedAfter5_1s", "V_Player_Match_9", 5.1, false},
                                           OfflineCase{"LoginClearedAtOnce", "V_LogIn", 0.1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SendQueue, OfflineBeyondTheLimitLoadsTheLoginSceneOnce) {
    SessionFixture f;
    f.session.Connection = true;
    f.data.Network_Connection = true;
    f.session.SocketEmit("RoomsInfo");
    f.device.reachability_value = core::NetworkReachability::NotReachable;
    // Sixty frames of 0.1 s are six seconds, so several frames pass beyond the limit and a second
    // load of the login scene would show.
    f.frames(60, 0.1);
    EXPECT_EQ(f.scenes.loads, (std::vector<core::Scene_Index>{core::Scene_Index::V_LogIn}));
    EXPECT_TRUE(f.session.m_SendPackets.empty());
}

TEST(SendPacket, DropsSilentlyWhenNotConnected) {
    SessionFixture f;
    f.socket.is_connected = false;
    // With this value "Room Exit" would empty the room ID, so finding "room-1" afterwards proves
    // that the side effects were skipped.
    f.data.MessageBox = core::Message_BoxType::None;
    f.session.SendPacket("Room Exit");
    EXPECT_TRUE(f.socket.emitted.empty());
    EXPECT_EQ(f.data.Room_ID, std::optional<std::string>("room-1")) << "no side effects either";
    EXPECT_TRUE(f.debug_lines.empty());
}

TEST(SendPacket, AbsentMemberBlocksThePacketAndRedactsSecretsInTheDump) {
    SessionFixture f;
    std::vector<std::string> lines;
    set_log_sink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    // Absent, not empty: an absent member stops the packet, while an empty one only brings a
    // warning, as the next test shows.
    f.data.User_Account_ID.reset();
    f.session.SendPacket("USER_CONNECT");
    // The sink holds a reference to the local list, so it has to be removed before the list goes
    // out of scope.
    set_log_sink(nullptr);

    EXPECT_TRUE(f.socket.emitted.empty());
    // After the heading each member gets its own line. The missing one reads "null", and the
    // token's value is replaced so that it never reaches the log.
    EXPECT_EQ(lines, (std::vector<std::string>{"USER_CONNECT - Null", "AccountID : null", "Name : Kim",
                                               "Token : <redacted>"}));
    EXPECT_EQ(f.debug_lines, (std::vector<std::string>{"USER_CONNECT - Start"}));
}

TEST(SendPacket, EmptyMemberWarnsAndStillSends) {
    SessionFixture f;
    std::vector<std::string> lines;
    set_log_sink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    f.data.User_Name = "";
    f.session.SendPacket("Money Check");
    set_log_sink(nullptr);
    ASSERT_EQ(f.socket.emitted.size(), 1u);
    // Comparing the whole text also fixes the member order, with "Name" before "AccountID".
    EXPECT_EQ(f.socket.emitted[0].payload.dump(), R"({"Name":"","AccountID":"acc-1"})");
    EXPECT_EQ(lines, (std::vector<std::string>{"Money Check - Empty"}));
}

TEST(Lifecycle, PauseSendsAtOnceAndResumeQueues) {
    SessionFixture f;
    f.session.Connection = true;
    f.data.Node_Connection = true;
    f.device.notify_lifecycle(core::AppLifecycle::Paused);
    // No frame has run since the pause, so the packet did not go through the queue, which only
    // moves with frames.
    ASSERT_EQ(f.socket.emitted.size(), 1u);
    EXPECT_EQ(f.socket.emitted[0].payload["Pause"], "T");

    f.device.notify_lifecycle(core::AppLifecycle::Resumed);
    EXPECT_EQ(f.session.m_SendPackets.size(), 2u) << "pause answer and a money check in the lobby";
    f.frames(2);
    EXPECT_EQ(f.socket.emitted.at(1).payload["Pause"], "F");
    EXPECT_EQ(f.socket.emitted.at(2).event, "Money Check");
}

TEST(Lifecycle, NothingLeavesBeforeTheServerHasBoundThePlayer) {
    SessionFixture f;
    f.session.Connection = true; // the version check's session: confirmed, no player announced
    for (const char* scene : {"V_LogIn", "V_Lobby"}) {
        f.scenes.active = scene;
        f.device.notify_lifecycle(core::AppLifecycle::Paused);
        EXPECT_TRUE(f.data.Paused) << "the flag still follows the application";
        f.device.notify_lifecycle(core::AppLifecycle::Resumed);
        f.device.notify_lifecycle(core::AppLifecycle::FocusLost);
        f.device.notify_lifecycle(core::AppLifecycle::FocusGained);
        f.frames(3);
        EXPECT_TRUE(f.socket.emitted.empty()) << scene;
        EXPECT_TRUE(f.session.m_SendPackets.empty()) << scene;
    }

    // Only this flag has changed. The scene is still "V_Lobby" from the last round of the loop, so
    // the money check that now leaves is due to the flag alone.
    f.data.Node_Connection = true;
    f.device.notify_lifecycle(core::AppLifecycle::FocusGained);
    f.frame();
    EXPECT_EQ(f.socket.emitted_names(), (Names{"Money Check"})) << "signed in, in the lobby";
}

} // namespace
} // namespace holdem::net
