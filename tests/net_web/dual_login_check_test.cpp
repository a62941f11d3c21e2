/*
 * Checks the once-a-second login poll: which request it sends, how the answers change the game
 * data, and when the player is taken back to the login scene. A scripted HTTP client, a packet
 * sender and a scene switcher stand in for the outside, and a test moves time on by running frames
 * of one shared loop. It sets the answer and the scene it needs, calls CheckStart or GoLogIn, runs
 * frames and then compares game data, scene requests and packets.
 */
#include "client/net/watchdog/dual_login_check.h"
#include "client/net/web/web_api_client.h"
#include "tests/net_web/watchdog_fakes.h"

#include <gtest/gtest.h>

namespace holdem::testing {
namespace {

constexpr double frame_seconds = 0.05;

std::string answer_with(const std::string& members) {
    return R"({"CheckDualLogin":{)" + members + "}}";
}
const std::string normal_answer = answer_with(R"("retCode":1)");

class DualLoginCheckTest : public ::testing::Test {
protected:
    DualLoginCheckTest() {
        game_data.User_WebID = "player@example.com";
        game_data.User_Account_ID = "acc-1";
        game_data.User_Name = "Player";
        game_data.DualLoginCount = 7;
        game_data.Sever = "http://127.0.0.1:8080/RevevuVav/";
        game_data.Server_Sate = true;
        game_data.Node_Connection = true;
        game_data.User_Total_Money = 5000;
        game_data.clientSaveData = core::ClientSaveData{};
        // The answer is read when the script runs, so a test can change next_answer between polls.
        http.script = [this](const core::HttpRequest&) { return next_answer; };
    }

    void sit_at_table(const std::string& scene = "V_Player_Match_6") {
        scenes.active = scene;
        game_data.Room_ID = "room-1";
    }

    void run_frames(int count) {
        for (int i = 0; i < count; ++i)
            loop.tick(frame_seconds);
    }

    // The extra frame makes up for the cast cutting the quotient down and for rounding in the
    // summed time: 1.0 second becomes 20 frames plus one, or 1.05 seconds.
    void run_seconds(double seconds) { run_frames(static_cast<int>(seconds / frame_seconds) + 1); }

    // Runs frames until the session has been ended and the login scene is open (bounded by a
    // frame count, not by a clock).
    void run_until_logged_out() {
        // The login scene alone is not enough: leaving may still be in progress when it opens, so
        // going_to_login must have ended too.
        auto done = [this] { return is_login_scene(scenes.active) && !watchdog.going_to_login(); };
        for (int i = 0; i < 1000 && !done(); ++i)
            loop.tick(frame_seconds);
        // ASSERT_TRUE returns from this helper only; the calling test goes on with its own checks.
        ASSERT_TRUE(done());
    }

    static bool is_login_scene(const std::string& name) { return name == "V_LogIn" || name == "H_LogIn"; }

    core::FrameLoop loop;
    core::GameData game_data;
    ScriptedHttpClient http{loop};
    net::WebApiClient web{http, game_data};
    FakePacketSender packets{loop, game_data};
    FakeSceneSwitcher scenes;
    int timer_sound_stops = 0;
    int lobby_music_plays = 0;
    net::DualLoginCheck watchdog{
        loop,   web,       packets,
        scenes, game_data, {[this] { ++timer_sound_stops; }, [this] { ++lobby_music_plays; }}};
    std::optional<std::string> next_answer = normal_answer;
};

TEST_F(DualLoginCheckTest, PollsOnceASecondWithEmailThenLoginCount) {
    // The first poll goes out inside CheckStart, before any frame has run.
    watchdog.CheckStart();
    ASSERT_EQ(http.requests.size(), 1u);
    const auto& request = http.requests[0];
    EXPECT_EQ(request.url, "http://127.0.0.1:8080/RevevuVav/Login/CheckDualLogin.php");
    ASSERT_TRUE(request.form.has_value());
    ASSERT_EQ(request.form->size(), 2u);
    EXPECT_EQ((*request.form)[0].name, "email");
    EXPECT_EQ((*request.form)[0].value, "player@example.com");
    EXPECT_EQ((*request.form)[1].name, "loginCount");
    EXPECT_EQ((*request.form)[1].value, "7");

    // Ten frames are half a second. The 21 that follow bring the total to 1.55 seconds, enough for
    // the second poll but not a third.
    run_frames(10);
    EXPECT_EQ(http.requests.size(), 1u) << "half a second later";
    run_seconds(1.0);
    EXPECT_EQ(http.requests.size(), 2u);
    EXPECT_TRUE(watchdog.polling());
}

TEST_F(DualLoginCheckTest, CheckStartWhileTheLoopRunsIsIgnored) {
    watchdog.CheckStart();
    watchdog.CheckStart();
    run_frames(3);
    watchdog.CheckStart();
    EXPECT_EQ(http.requests.size(), 1u);
    run_seconds(3.0);
    // About 3.2 seconds have passed, so one loop gives three or four requests, depending on how
    // long each round takes beyond its wait. A second loop would give about twice that.
    EXPECT_LE(http.requests.size(), 4u);
    EXPECT_GE(http.requests.size(), 3u);
}

TEST_F(DualLoginCheckTest, CallWithoutAnswerKeepsTheLoopGoing) {
    next_answer = std::nullopt;
    watchdog.CheckStart();
    run_seconds(1.1);
    EXPECT_EQ(http.requests.size(), 2u);
    EXPECT_TRUE(watchdog.polling());
}

TEST_F(DualLoginCheckTest, AnErrorStatusIsNoNewsEvenWhenItsBodyParses) {
    http.status = 500;
    // This body would end the session if it came with a normal status, as the duplicate login test
    // shows.
    next_answer = answer_with(R"("retCode":-109)");
    watchdog.CheckStart();
    run_seconds(1.1);
    EXPECT_FALSE(game_data.DualLogin_Check);
    EXPECT_FALSE(watchdog.going_to_login());
    EXPECT_EQ(http.requests.size(), 2u);
    EXPECT_TRUE(watchdog.polling());
}

TEST_F(DualLoginCheckTest, DuplicateLoginEndsTheSessionAndBlocksRestarts) {
    next_answer = answer_with(R"("retCode":-109)");
    watchdog.CheckStart();
    run_until_logged_out();

    EXPECT_TRUE(game_data.DualLogin_Check);
    EXPECT_EQ(scenes.requested, std::vector<std::string>{"V_LogIn"});
    EXPECT_EQ(scenes.active, "V_LogIn");
    EXPECT_EQ(game_data.User_Account_ID, "") << "session cleared";
    EXPECT_TRUE(packets.closed);
    EXPECT_FALSE(watchdog.polling());

    watchdog.CheckStart();
    run_seconds(2.0);
    EXPECT_EQ(http.requests.size(), 1u) << "the flag blocks a new loop";
}

// At a table, -110 is recorded and the loop stops without a change of scene; the next test gets
// the same code in the lobby and ends at login.
TEST_F(DualLoginCheckTest, ServerClosedAtATableLeavesTheTableOpenAndStopsTheLoop) {
    sit_at_table();
    next_answer = answer_with(R"("retCode":-110)");
    watchdog.CheckStart();
    run_seconds(3.0);

    EXPECT_FALSE(game_data.Server_Sate);
    EXPECT_FALSE(watchdog.polling());
    EXPECT_FALSE(watchdog.going_to_login());
    EXPECT_TRUE(scenes.requested.empty());
    EXPECT_EQ(scenes.active, "V_Player_Match_6");
    EXPECT_EQ(http.requests.size(), 1u);
}

TEST_F(DualLoginCheckTest, ServerClosedInTheLobbyGoesToLogin) {
    next_answer = answer_with(R"("retCode":-110)");
    watchdog.CheckStart();
    run_until_logged_out();
    EXPECT_FALSE(game_data.Server_Sate);
    EXPECT_EQ(scenes.requested, std::vector<std::string>{"V_LogIn"});
}

TEST_F(DualLoginCheckTest, NoticeIsQueuedAsTextAndADepositBesideItIsIgnored) {
    next_answer = answer_with(R"("retCode":1,"noticeValue":{"msg":"Server restart"},"DepositCheck":90000)");
    watchdog.CheckStart();
    ASSERT_EQ(http.requests.size(), 1u);
    loop.tick(frame_seconds);

    ASSERT_FALSE(packets.waiting.empty() && packets.sent.empty());
    // The notice may still be waiting or may have left during the frame, so it is taken from
    // whichever list has it.
    const SentPacket& notice = packets.sent.empty() ? packets.waiting.front() : packets.sent.front();
    EXPECT_EQ(notice.name, "NoticeSend");
    ASSERT_EQ(notice.params.size(), 1u);
    // The noticeValue object is passed on as one flattened string, with its quotation marks gone.
    EXPECT_EQ(std::get<std::string>(notice.params[0]), "{msg:Server restart}");
    EXPECT_EQ(game_data.User_Total_Money, 5000);
}

// The deposit replaces the balance rather than adding to it: 5000 becomes 90000, not 95000.
// Room_ID alone makes the difference, since the scene stays the same.
TEST_F(DualLoginCheckTest, DepositCountsOnlyOutsideARoom) {
    struct Case {
        bool at_table;
        std::int64_t expected_money;
    };
    for (const Case& c : {Case{false, 90000}, Case{true, 5000}}) {
        SCOPED_TRACE(c.at_table);
        game_data.User_Total_Money = 5000;
        game_data.Room_ID = c.at_table ? std::optional<std::string>("room-1") : std::nullopt;
        next_answer = answer_with(R"("retCode":1,"DepositCheck":90000)");
        // In the second round the loop is still running, so this call is ignored and the regular
        // polling carries on.
        watchdog.CheckStart();
        run_seconds(1.1);
        EXPECT_EQ(game_data.User_Total_Money, c.expected_money);
        EXPECT_TRUE(watchdog.polling());
    }
}

TEST_F(DualLoginCheckTest, LostRealtimeAnnouncementGoesToLogin) {
    watchdog.CheckStart();
    game_data.Node_Connection = false;
    run_seconds(1.0);
    run_until_logged_out();
    EXPECT_EQ(scenes.active, "V_LogIn");
    EXPECT_FALSE(watchdog.polling());
}

TEST_F(DualLoginCheckTest, GoLogInInTheLobbyGoesStraightToLogin) {
    game_data.clientSaveData->isHorizontalMode = true;
    scenes.active = "H_Lobby";
    watchdog.GoLogIn();
    run_until_logged_out();

    EXPECT_EQ(scenes.requested, std::vector<std::string>{"H_LogIn"});
    EXPECT_TRUE(packets.sent.empty());
    EXPECT_EQ(timer_sound_stops, 0);
    EXPECT_TRUE(packets.closed);
}

TEST_F(DualLoginCheckTest, GoLogInFromATableLeavesThroughTheLobbyAndSendsBothPacketsFirst) {
    sit_at_table("V_Player_Match_9");
    // The real lobby asks for a new loop whenever it opens; that must not stack a second one.
    scenes.on_opened = [this](const std::string& scene) {
        if (scene == "V_Lobby")
            watchdog.CheckStart();
    };
    watchdog.GoLogIn();
    // The second call comes while the first is still leaving and must not repeat anything; the
    // counts of one below depend on it.
    watchdog.GoLogIn();
    run_until_logged_out();

    EXPECT_EQ(timer_sound_stops, 1);
    EXPECT_EQ(lobby_music_plays, 1);
    EXPECT_EQ(scenes.requested, (std::vector<std::string>{"V_Lobby", "V_LogIn"}));
    EXPECT_EQ(scenes.active, "V_LogIn");
    EXPECT_EQ(packets.sent_names(), (std::vector<std::string>{"TimerOFF", "Room Exit"}));
    // Leaving must send its packets before it clears the session, or they would go out without the
    // player's identity.
    for (const auto& packet : packets.sent)
        EXPECT_TRUE(packet.under_signed_in_identity) << packet.name << " left after the session was cleared";
    EXPECT_TRUE(packets.queue_empty());
    EXPECT_TRUE(packets.closed);
    EXPECT_TRUE(http.requests.empty());
}

// Without a connection the packets cannot go, so leaving waits for the bound, empties the queue
// and carries on to login.
TEST_F(DualLoginCheckTest, PacketsThatCannotLeaveAreDroppedAfterTheBound) {
    sit_at_table();
    packets.connected = false;
    watchdog.GoLogIn();
    const double started = loop.time().real_time();
    run_until_logged_out();

    EXPECT_GE(loop.time().real_time() - started, net::DualLoginCheck::packet_send_bound_seconds);
    EXPECT_TRUE(packets.sent.empty());
    EXPECT_TRUE(packets.queue_empty()) << "nothing stranded to go out under a cleared identity";
    EXPECT_EQ(scenes.active, "V_LogIn");
}

} // namespace
} // namespace holdem::testing
