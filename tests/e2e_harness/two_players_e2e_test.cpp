// Two players, each a client process of its own, sign in through the login screen's nodes and
// reach the lobby of a real server.
#include "tests/support/harness/headless_client.h"
#include "tests/support/scripted/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace holdem::test_support {
namespace {

namespace fs = std::filesystem;

struct Player {
    const char* email;
    const char* password;
    const char* name;
};

constexpr Player player_a{"demo1@holdem.local", "demo-one-table", "DemoOne"};
constexpr Player player_b{"demo2@holdem.local", "demo-two-table", "DemoTwo"};

struct TwoPlayers : ::testing::Test {
    fs::path directory = fs::temp_directory_path() / ("holdem_e2e_harness_" + std::to_string(getpid()));
    std::unique_ptr<ServerProcess> server;

    void SetUp() override {
        fs::remove_all(directory);
        fs::create_directories(directory / "server");
        server = std::make_unique<ServerProcess>(directory / "server", HOLDEM_SEED_FILE);
        ASSERT_TRUE(server->listening()) << server->log_text();
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(directory);
    }
};

// The login screen as a player uses it: waits until the server has accepted the client's version,
// types, clicks and waits for the lobby.
::testing::AssertionResult sign_in(HeadlessClient& client, const Player& player) {
    if (!client.wait_until([&] { return client.data().value("Version_Check", false); }))
        return ::testing::AssertionFailure() << player.name << ": no version answer\n" << client.log_text();
    if (!client.type("InputID", player.email) || !client.type("InputPassword", player.password) ||
        !client.click("LoginButton"))
        return ::testing::AssertionFailure() << player.name << ": the login screen took no input";
    if (!client.wait_for_scene("V_Lobby") ||
        !client.wait_until([&] { return client.data().value("Node_Connection", false); }))
        return ::testing::AssertionFailure()
               << player.name << ": not in the lobby, in " << client.scene() << "\n"
               << client.log_text();
    return ::testing::AssertionSuccess();
}

TEST_F(TwoPlayers, SignInByClicksAndReadTheLobbysMoney) {
    HeadlessClient a(directory / "a", *server, Recorded::Yes);
    HeadlessClient b(directory / "b", *server);
    EXPECT_EQ(a.command("wave"), "error unknown command");
    EXPECT_FALSE(a.click("NoSuchButton"));
    EXPECT_FALSE(a.state("NoSuchNode").exists);

    ASSERT_TRUE(sign_in(a, player_a));
    ASSERT_TRUE(sign_in(b, player_b));

    for (auto* client : {&a, &b}) {
        const NodeState money = client->state("Canvas/MainPanel/TopBar/User_Money");
        ASSERT_TRUE(money.exists);
        EXPECT_TRUE(money.active);
        EXPECT_EQ(money.label, "50,000,000") << "the seed's money, as the server gave it";
        EXPECT_EQ(client->data().value("User_Total_Money", 0LL), 50'000'000);
    }
    EXPECT_EQ(a.state("User_Name").label, "DemoOne");
    EXPECT_EQ(b.state("User_Name").label, "DemoTwo");
    EXPECT_NE(a.data().value("User_Account_ID", ""), b.data().value("User_Account_ID", ""));

    // The recording of A's run: the whole sign-in, with no secret in it.
    EXPECT_EQ(a.stop(), 0) << a.log_text();
    std::string error;
    const auto recording = load_recording(a.recording_file(), error);
    ASSERT_TRUE(recording) << error;
    const auto has = [&](StepKind kind, const std::string& name) {
        return std::any_of(recording->steps.begin(), recording->steps.end(),
                           [&](const RecordedStep& step) { return step.kind == kind && step.name == name; });
    };
    EXPECT_TRUE(has(StepKind::WebCall, "Login/AppLogin.php"));
    EXPECT_TRUE(has(StepKind::ClientEmits, "USER_CONNECT"));
    EXPECT_TRUE(has(StepKind::ServerSends, "USER_CONNECT"));
    std::ifstream file(a.recording_file());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(player_a.password), std::string::npos);
    EXPECT_EQ(text.find(player_a.email), std::string::npos);
}

} // namespace
} // namespace holdem::test_support
