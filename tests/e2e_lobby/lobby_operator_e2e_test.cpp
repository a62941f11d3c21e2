// The lobby against what the server's operator and its join rules do to a player: a room closed
// under a seated player, a join too soon after the last, a playing block that outlives a restart,
// and a mail put in the box.
#include "tests/e2e_lobby/lobby_e2e.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

namespace holdem::test_support::lobby_e2e {
namespace {

// Sets an environment variable for what starts while it lives (the clients inherit it), and puts
// the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
        tzset();
    }
    ~ScopedEnvironment() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
        tzset();
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

bool active(const NodeState& state) {
    return state.active;
}

// From the lobby's main panel to a seat by a double pick in the buy-in list.
::testing::AssertionResult join_beginner_six(HeadlessClient& client) {
    if (!client.click("HoldemButton") || !client.wait_for_node("Canvas/HoldemPanel", active))
        return ::testing::AssertionFailure() << "no hold'em panel\n" << client.log_text();
    if (!client.state("BuyInListPanel").active && !client.click("ListModeButton"))
        return ::testing::AssertionFailure() << "the list mode button took no click";
    if (!client.wait_for_node("BuyInListPanel", active) || !client.click("Beginner") ||
        !client.click("Beginner") || !client.wait_for_node("BuyInPanel", active) ||
        !client.click("ConfirmBuyIn"))
        return ::testing::AssertionFailure() << "no buy-in for a Beginner room\n" << client.log_text();
    return ::testing::AssertionSuccess();
}

TEST_F(LobbyE2e, AClosedRoomSendsThePlayerBackAndAJoinTooSoonIsRefusedInTheLanguageOfTheDevice) {
    constexpr std::chrono::milliseconds join_interval{4000};
    restart_server({"--join-interval", std::to_string(join_interval.count())});
    std::optional<HeadlessClient> korean;
    {
        const ScopedEnvironment language("LANG", "ko_KR.UTF-8");
        korean.emplace(directory / "a", *server);
    }
    HeadlessClient& a = *korean;
    ASSERT_TRUE(sign_in(a, player_a));
    ASSERT_TRUE(join_beginner_six(a));
    ASSERT_TRUE(a.wait_for_scene("V_Player_Match_6")) << a.log_text();
    const auto seated_at = std::chrono::steady_clock::now();
    const std::string room_id = a.data().value("Room_ID", "");
    ASSERT_FALSE(room_id.empty());

    // The operator closes the room: "GoLobby" takes the player back to the lobby.
    EXPECT_TRUE(server->admin("close-room " + room_id).starts_with("ok")) << server->log_text();
    ASSERT_TRUE(a.wait_for_scene("V_Lobby")) << a.log_text();
    ASSERT_TRUE(a.wait_for_node("MainPanel", active));

    // At once again: refused, in Korean, and the player stays in the lobby.
    ASSERT_TRUE(join_beginner_six(a));
    ASSERT_TRUE(a.wait_for_node("PopupText", [](const NodeState& s) {
        return s.active && s.label == "접속 시도가 너무 빠릅니다. 몇 분 후에 다시 시도해 주세요.";
    })) << a.log_text();
    ASSERT_LT(std::chrono::steady_clock::now() - seated_at, join_interval)
        << "too slow a machine to join within the interval";
    EXPECT_EQ(a.scene(), "V_Lobby");
    ASSERT_TRUE(a.click("PopupOk"));

    // Once the interval has passed, the same join seats the player.
    std::this_thread::sleep_until(seated_at + join_interval + std::chrono::milliseconds(200));
    if (!a.state("BuyInPanel").active) {
        ASSERT_TRUE(a.click("Beginner"));
        ASSERT_TRUE(a.click("Beginner"));
        ASSERT_TRUE(a.wait_for_node("BuyInPanel", active)) << a.log_text();
    }
    ASSERT_TRUE(a.click("ConfirmBuyIn"));
    ASSERT_TRUE(a.wait_for_scene("V_Player_Match_6")) << a.log_text();
    EXPECT_TRUE(a.data().value("Room_ID", "").starts_with("Beginner6"));
}

// The notice's text for a block from `start` for `hours`, in the process's local time.
std::string block_text(std::time_t start, int hours) {
    const auto part = [](std::time_t moment) {
        std::tm local{};
        localtime_r(&moment, &local);
        return std::to_string(local.tm_mday) + "일 " + std::to_string(local.tm_hour) + "시 " +
               std::to_string(local.tm_min) + "분";
    };
    return part(start) + " ~ " + part(start + hours * 3600) + "(" + std::to_string(hours) +
           "시간)\n해당기간 동안 게임 이용이 불가능합니다.";
}

TEST_F(LobbyE2e, ABlockedPlayerStaysOnTheMainPanelWithThePeriodInLocalTimeAlsoAfterARestart) {
    // Nine hours east of UTC, so that a period shown in UTC would not pass.
    const ScopedEnvironment zone("TZ", "KST-9");
    constexpr int hours = 2;
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(server->admin("block-play " + std::string(player_a.email) + " " + std::to_string(hours)),
              "ok play blocked");
    const std::time_t after = std::time(nullptr);

    for (const char* run : {"first", "restarted"}) {
        SCOPED_TRACE(run);
        if (run == std::string_view("restarted"))
            restart_server();
        HeadlessClient a(directory / run, *server);
        ASSERT_TRUE(sign_in(a, player_a));
        ASSERT_TRUE(a.click("HoldemButton"));
        ASSERT_TRUE(a.wait_for_node("ExitTest", active)) << a.log_text();
        const std::string text = a.state("Edit_Text").label.value_or("");
        EXPECT_TRUE(text == block_text(before, hours) || text == block_text(after, hours)) << text;
        EXPECT_TRUE(a.state("MainPanel").active);
        EXPECT_FALSE(a.state("Canvas/HoldemPanel").active);
        EXPECT_TRUE(a.wait_for_node("LoadingCircle/Canvas", [](const NodeState& s) {
            return s.exists && !s.active;
        })) << "the busy indicator stays on";
        ASSERT_EQ(a.stop(), 0) << a.log_text();
    }
}

TEST_F(LobbyE2e, AnOperatorsMailShowsTheBadge) {
    // Put in the box while the player is away: the lobby finds it when it opens.
    ASSERT_TRUE(
        server->admin("mail " + std::string(player_a.email) + " Welcome | A first mail").starts_with("ok"));
    HeadlessClient a(directory / "a", *server);
    ASSERT_TRUE(sign_in(a, player_a));
    EXPECT_TRUE(a.wait_for_node("MessageAlarm", active)) << a.log_text();

    // Put in while in the lobby: the socket's "SendMessage" shows it at once.
    HeadlessClient b(directory / "b", *server);
    ASSERT_TRUE(sign_in(b, player_b));
    ASSERT_TRUE(b.wait_for_node("MessageAlarm", [](const NodeState& s) { return s.exists; }));
    EXPECT_FALSE(b.state("MessageAlarm").active) << "an empty box";
    ASSERT_TRUE(server->admin("mail " + std::string(player_b.email) + " Hello").starts_with("ok"));
    EXPECT_TRUE(b.wait_for_node("MessageAlarm", active)) << b.log_text();
}

} // namespace
} // namespace holdem::test_support::lobby_e2e
