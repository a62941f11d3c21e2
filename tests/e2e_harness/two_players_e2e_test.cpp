// Two players, each a client process of its own, sign in through the login screen's nodes and
// reach the lobby of a real server.
#include "tests/support/harness/headless_client.h"
#include "tests/support/harness/sign_in_by_clicks.h"
#include "tests/support/scripted/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace holdem::test_support {
namespace {

namespace fs = std::filesystem;

// Runs two client processes against one real server, from the login screen to the money label in
// the lobby. The fixture owns the server and its temporary folder, while the clients are locals of
// the test body and so are gone before TearDown stops the server. Only the first client is
// recorded; its file is read after that client has stopped, once as parsed steps and once as plain
// text.
struct TwoPlayers : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path directory = fs::temp_directory_path() / ("holdem_e2e_harness_" + std::to_string(getpid()));
    std::unique_ptr<ServerProcess> server;

    void SetUp() override {
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(directory);
        fs::create_directories(directory / "server");
        server = std::make_unique<ServerProcess>(directory / "server", HOLDEM_SEED_FILE);
        ASSERT_TRUE(server->listening()) << server->log_text();
    }
    void TearDown() override {
        // The server works inside this folder, so it ends before the folder is deleted.
        server.reset();
        fs::remove_all(directory);
    }
};

TEST_F(TwoPlayers, SignInByClicksAndReadTheLobbysMoney) {
    HeadlessClient a(directory / "a", *server, Recorded::Yes);
    HeadlessClient b(directory / "b", *server);
    // These three probes must fail, which shows that the harness reports a missing command or node
    // instead of passing it.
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
    // Matches kind as well as name, since USER_CONNECT is expected in both directions.
    const auto has = [&](StepKind kind, const std::string& name) {
        return std::any_of(recording->steps.begin(), recording->steps.end(),
                           [&](const RecordedStep& step) { return step.kind == kind && step.name == name; });
    };
    EXPECT_TRUE(has(StepKind::WebCall, "Login/AppLogin.php"));
    EXPECT_TRUE(has(StepKind::ClientEmits, "USER_CONNECT"));
    EXPECT_TRUE(has(StepKind::ServerSends, "USER_CONNECT"));
    // Searches the raw file, so a secret in any field would be found.
    std::ifstream file(a.recording_file());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(player_a.password), std::string::npos);
    EXPECT_EQ(text.find(player_a.email), std::string::npos);
}

} // namespace
} // namespace holdem::test_support
