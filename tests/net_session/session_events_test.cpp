/*
 * Checks how a signed-in session reacts to server events and how the notice banner times its
 * messages. Each test builds a SessionFixture, delivers named events with JSON payloads and
 * compares the session data, the scene loads or the emitted packets. The session tests read
 * results straight after delivery without running a frame, so the handlers must finish their
 * visible work at once. The banner tests need the clock and step it in frames of 0.1 seconds.
 */
#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/node.h"
#include "client/core/scene/rich_text.h"
#include "common/log.h"
#include "session_fakes.h"

#include <gtest/gtest.h>

#include <limits>

namespace holdem::net {
namespace {

using testing::SessionFixture;

// The answer is the received number plus one, sent as a decimal string. A payload without the
// number counts as 0 and gives 1, and 4294967296 gives 4294967297, which would fail if the value
// passed through 32 bits.
TEST(SessionEvents, PingIsAnsweredAtOnceWithTheValuePlusOne) {
    SessionFixture f;
    f.socket.deliver("Ping", {{"Ping", 41}});
    f.socket.deliver("Ping", Json::object());
    f.socket.deliver("Ping", {{"Ping", 4294967296LL}});
    ASSERT_EQ(f.socket.emitted.size(), 3u);
    EXPECT_EQ(f.socket.emitted[0].payload, (Json{{"Ping", "42"}}));
    EXPECT_EQ(f.socket.emitted[1].payload, (Json{{"Ping", "1"}}));
    EXPECT_EQ(f.socket.emitted[2].payload, (Json{{"Ping", "4294967297"}}));
    EXPECT_TRUE(f.debug_lines.empty()) << "Pong writes no debug line";
}

// Adding one saturates at the top of the 64-bit range: the largest value comes back unchanged and
// the one below it becomes the largest. The smallest value simply goes up by one.
TEST(SessionEvents, PingAtTheLargestValueIsAnsweredWithoutWrappingRound) {
    SessionFixture f;
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    f.socket.deliver("Ping", {{"Ping", largest}});
    f.socket.deliver("Ping", {{"Ping", largest - 1}});
    f.socket.deliver("Ping", {{"Ping", std::numeric_limits<std::int64_t>::min()}});
    ASSERT_EQ(f.socket.emitted.size(), 3u);
    EXPECT_EQ(f.socket.emitted[0].payload, (Json{{"Ping", "9223372036854775807"}}));
    EXPECT_EQ(f.socket.emitted[1].payload, (Json{{"Ping", "9223372036854775807"}}));
    EXPECT_EQ(f.socket.emitted[2].payload, (Json{{"Ping", "-9223372036854775807"}}));
}

struct ConfirmationCase {
    const char* name;
    const char* scene;
    bool version_accepted;
    const char* nickname;
    // Expected m_Sender names left in m_SendPackets, in order; an empty list means the connection
    // is confirmed but nothing is announced.
    std::vector<std::string> queued;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ConfirmationCase& c, std::ostream* out) {
    *out << c.name;
}

class RedisConnect : public ::testing::TestWithParam<ConfirmationCase> {};

TEST_P(RedisConnect, OpensTheQueueAndAnnouncesByScene) {
    const auto& param = GetParam();
    SessionFixture f;
    f.scenes.active = param.scene;
    f.data.Version_Check = param.version_accepted;
    f.data.User_Name = param.nickname;
    f.socket.deliver("Redis_CONNECT", {{"RetCode", 1}});
    EXPECT_TRUE(f.session.Connection);
    std::vector<std::string> queued;
    for (const auto& packet : f.session.m_SendPackets)
        queued.push_back(packet.m_Sender);
    EXPECT_EQ(queued, param.queued);
    // The reconnection flag goes with the Re_Connect packet, so its expected value is derived from
    // the expected queue instead of being another column.
    EXPECT_EQ(f.data.Node_ReConnection, param.queued == std::vector<std::string>{"Re_Connect"});
}

// In the lobby version_accepted does not matter, as LobbyReconnects passes with false; in a login
// scene it decides whether USER_CONNECT is queued. The final lambda makes each name part of the
// test's name, so names must be unique and use only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Scenes, RedisConnect,
    ::testing::Values(ConfirmationCase{"LobbyReconnects", "V_Lobby", false, "Kim", {"Re_Connect"}},
                      ConfirmationCase{"TableReconnects", "H_Player_Match_6", true, "Kim", {"Re_Connect"}},
                      ConfirmationCase{"LoginAnnounces", "V_LogIn", true, "", {"USER_CONNECT"}},
                      // Either layout's login scene counts, whatever the saved layout.
                      ConfirmationCase{"OtherLayoutLoginAnnounces", "H_LogIn", true, "Kim", {"USER_CONNECT"}},
                      ConfirmationCase{"LoginBeforeVersionCheckOnlyOpens", "V_LogIn", false, "Kim", {}},
                      ConfirmationCase{"LobbyWithoutNicknameOnlyOpens", "V_Lobby", false, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionEvents, OtherRetCodesLeaveTheSessionUnconfirmed) {
    SessionFixture f;
    f.socket.deliver("Redis_CONNECT", {{"RetCode", 0}});
    f.socket.deliver("Redis_CONNECT", {{"RetCode", "x"}});
    EXPECT_FALSE(f.session.Connection);
    EXPECT_TRUE(f.session.m_SendPackets.empty());
}

TEST(SessionEvents, RefusedVersionIsRecordedAndTheConnectionClosed) {
    SessionFixture f;
    f.data.Version_Check = true;
    f.socket.deliver("VersionCheck", {{"Version", false}, {"UpdateVersion", "1.2.0"}});
    EXPECT_FALSE(f.data.Version_Check);
    EXPECT_EQ(f.data.Is_Version_Check, 2);
    EXPECT_EQ(f.data.Version_Update, std::optional<std::string>("1.2.0"));
    EXPECT_EQ(f.socket.close_count, 1);
    EXPECT_EQ(f.debug_lines, (std::vector<std::string>{"VersionCheck OK"}));
}

TEST(SessionEvents, UserConnectAcknowledgedOnlyWithARetCode) {
    SessionFixture f;
    f.socket.deliver("USER_CONNECT", {{"Other", 1}});
    EXPECT_FALSE(f.data.Node_Connection);
    // Presence counts, not the value: a negative RetCode still acknowledges.
    f.socket.deliver("USER_CONNECT", {{"RetCode", -3}});
    EXPECT_TRUE(f.data.Node_Connection);
}

TEST(SessionEvents, GoLobbyIsIgnoredInTheLobbyAndKeepsTheRoomWhileChangingRooms) {
    SessionFixture f;
    f.data.Other_Info[2] = {"Lee", 500};
    // The fixture starts in V_Lobby, so this first delivery must change nothing.
    f.socket.deliver("GoLobby");
    EXPECT_TRUE(f.scenes.loads.empty());
    EXPECT_FALSE(f.data.Other_Info.empty());

    f.scenes.active = "V_Player_Match_6";
    f.data.MessageBox = core::Message_BoxType::ChangeRoom;
    f.socket.deliver("GoLobby");
    EXPECT_EQ(f.scenes.loads, (std::vector<core::Scene_Index>{core::Scene_Index::V_Lobby}));
    EXPECT_EQ(f.data.Room_ID, std::optional<std::string>("room-1"));
    EXPECT_TRUE(f.data.Other_Info.empty());

    // The load above made V_Lobby active, where GoLobby is ignored, so the table has to be set
    // again before the other branch can run.
    f.scenes.active = "V_Player_Match_6";
    f.data.MessageBox = core::Message_BoxType::None;
    f.socket.deliver("GoLobby");
    EXPECT_EQ(f.data.Room_ID, std::optional<std::string>(""));
}

TEST(SessionEvents, GoLoginClearsTheSessionAndLoadsLogin) {
    SessionFixture f;
    f.data.Network_Connection = true;
    f.socket.deliver("GoLogin");
    EXPECT_EQ(f.data.User_Name, std::optional<std::string>(""));
    EXPECT_EQ(f.data.Token, std::optional<std::string>(""));
    EXPECT_FALSE(f.data.Network_Connection);
    EXPECT_EQ(f.scenes.loads, (std::vector<core::Scene_Index>{core::Scene_Index::V_LogIn}));
}

TEST(SessionEvents, MovingRoomTakesTheNewSeatUnlessItFailed) {
    SessionFixture f;
    int resets = 0;
    // The fixture has registered its handlers with empty hooks. Its Moving Room handler is removed
    // first so that the one counting resets takes its place.
    f.socket.off("Moving Room");
    SessionEventHooks hooks;
    hooks.reset_table_for_new_room = [&resets] { ++resets; };
    register_session_events(f.session, f.notices, hooks);
    f.socket.deliver("Moving Room", {{"Room_ID", "Fail"}, {"Room_Index", 4}});
    EXPECT_EQ(f.data.Room_ID, std::optional<std::string>("room-1"));
    EXPECT_EQ(resets, 0);

    // 5000000000 does not fit in 32 bits, so the chips must be carried as a 64-bit number.
    f.socket.deliver("Moving Room", {{"Room_ID", "room-9"}, {"Room_Index", 4}, {"User_Chips", 5000000000LL}});
    EXPECT_EQ(f.data.Room_ID, std::optional<std::string>("room-9"));
    EXPECT_EQ(f.data.Room_Index, 4);
    EXPECT_EQ(f.data.User_InGameChips, 5000000000LL);
    EXPECT_EQ(resets, 1);
}

TEST(SessionEvents, BeforeMovingRoomKeepsTheRank) {
    SessionFixture f;
    f.data.Room_Rank = "Master";
    f.socket.deliver("Before Moving Room");
    EXPECT_EQ(f.data.Room_Rank, std::optional<std::string>("Master"));
    EXPECT_EQ(f.data.Room_ID, std::optional<std::string>(""));
    EXPECT_TRUE(f.scenes.loads.empty());
}

TEST(NoticeBanner, TwoNoticesShowTenSecondsEachWithoutAFadeBetween) {
    SessionFixture f;
    core::Node root("banner");
    auto& image = root.add<core::Image>();
    auto& label = root.add<core::Label>();
    f.notices.bind(core::ref_of(image), core::ref_of(label));

    f.socket.deliver("NoticeSend", {{"Msg", "first"}});
    f.socket.deliver("NoticeSend", {{"Msg", "second"}});
    EXPECT_EQ(label.text(), "first");
    // 99 frames make 9.9 seconds and two more make 10.1. Checking on both sides of the ten-second
    // mark avoids relying on a sum of 0.1 steps hitting ten exactly.
    f.frames(99, 0.1);
    EXPECT_EQ(label.text(), "first");
    f.frames(2, 0.1);
    EXPECT_EQ(label.text(), "second");
    EXPECT_DOUBLE_EQ(image.displayed_alpha(), 1.0);

    f.frames(100, 0.1); // the fade begins after the last one
    EXPECT_TRUE(f.notices.IsShow);
    f.frames(25, 0.1);
    EXPECT_LT(image.displayed_alpha(), 1.0);

    f.socket.deliver("NoticeSend", {{"Msg", "third"}}); // during the fade: shown next
    f.frames(30, 0.1);
    EXPECT_EQ(label.text(), "third");
    EXPECT_TRUE(root.active_self());
    EXPECT_DOUBLE_EQ(image.displayed_alpha(), 1.0);

    // Sixteen seconds cover the third notice's ten and the fade after it; the banner then switches
    // its node off.
    f.frames(160, 0.1);
    EXPECT_FALSE(f.notices.IsShow);
    EXPECT_FALSE(root.active_self());
}

TEST(NoticeBanner, ShowsTheOperatorsTextAsWrittenNotAsMarkup) {
    SessionFixture f;
    core::Node root("banner");
    auto& image = root.add<core::Image>();
    auto& label = root.add<core::Label>();
    f.notices.bind(core::ref_of(image), core::ref_of(label));

    const std::string text = "<color=#FF0000>Free chips</color> at <size=90>example.org";
    f.socket.deliver("NoticeSend", {{"Msg", text}});
    EXPECT_EQ(label.text(), core::escape_rich_text(text));
    // Parsing the label text back must give a single run; an unescaped tag would split the text or
    // set a colour or size on it.
    const auto runs = core::parse_rich_text(label.text());
    ASSERT_EQ(runs.size(), 1u) << "no colour or size taken from the notice";
    EXPECT_FALSE(runs[0].color);
    EXPECT_FALSE(runs[0].size);
}

} // namespace
} // namespace holdem::net
