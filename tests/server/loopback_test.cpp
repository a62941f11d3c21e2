// The holdem-server program on loopback, driven like the client drives it.

#include "tests/server/test_client.h"
#include "tests/support/server_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace holdem::server::testing {
namespace {

namespace fs = std::filesystem;

using test_support::ServerProcess;

// "YYYY-MM-DD hh:mm:ss", digits where the shape has zeros.
bool is_utc_time_text(const std::string& text) {
    // Checks the shape only: "2024-99-99 99:99:99" would pass, while a text one character shorter
    // or longer fails because equal also compares lengths.
    constexpr std::string_view shape = "0000-00-00 00:00:00";
    return std::ranges::equal(text, shape, [](char c, char expected) {
        // The cast matters because isdigit is undefined for negative char values.
        return expected == '0' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == expected;
    });
}

class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's directory.
        directory = fs::temp_directory_path() / ("holdem_loopback_" + std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left, so the server starts
        // with no stored accounts.
        fs::remove_all(directory);
        fs::create_directories(directory);
        seed_file = directory / "seed.json";
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before a server reads it.
        std::ofstream(seed_file)
            << R"([{"email":"one@test.local","password":"first pass","player_name":"PlayerOne","money":5000000},
                   {"email":"two@test.local","password":"second pass","player_name":"PlayerTwo","money":5000000}])";
    }
    // Runs after the test body, when its local ServerProcess objects are already destroyed, so no
    // server loses its directory while in use.
    void TearDown() override { fs::remove_all(directory); }

    // The parts of a sign-in answer that later calls must send back. Each new sign-in of the
    // account makes an older Session's token invalid.
    struct Session {
        std::string account_id;
        std::string token;
        int login_count = 0;
        std::string uuid;
    };

    static Session sign_in(std::uint16_t web_port, const std::string& email, const std::string& password) {
        auto answer = http_post(web_port, "Login/AppLogin.php", {{"email", email}, {"password", password}});
        auto login = answer.json()["app_login"];
        // A failed sign-in is recorded but does not end the test; the missing fields then come
        // back as empty strings and 0.
        EXPECT_EQ(login["retCode"], 1) << answer.body;
        return {login.value("Holdem_Account_ID", ""), login.value("Token", ""), login.value("LoginTemp", 0),
                login.value("uuID", "")};
    }

    // Binds the socket to the account. Only the presence of a RetCode is checked, not its value,
    // so tests prove the binding by what the socket can do next.
    static bool announce(RealtimeClient& client, const Session& session, const std::string& name) {
        client.emit("USER_CONNECT",
                    {{"AccountID", session.account_id}, {"Name", name}, {"Token", session.token}});
        auto answer = client.next_named("USER_CONNECT");
        return answer && answer->payload.contains("RetCode");
    }

    // Gives a null Json when no answer comes, so the caller's comparison fails instead of reading
    // a missing payload.
    static Json money(RealtimeClient& client, const Session& session, const std::string& name) {
        client.emit("Money Check", {{"Name", name}, {"AccountID", session.account_id}});
        auto answer = client.next_named("Money Check");
        return answer ? answer->payload : Json();
    }

    // A second ServerProcess on this same directory finds what the first one stored, which the
    // restart tests build on.
    fs::path directory;
    fs::path seed_file;
};

TEST_F(Loopback, TheClientsRoadFromSignInToATable) {
    ServerProcess server(directory, seed_file);
    ASSERT_NE(server.realtime_port, 0);

    auto state = http_get(server.web_port, "Login/GameState.php").json();
    EXPECT_EQ(state["GameState"]["GameServer"], 1);

    // The version check runs on its own connection, which the client then closes.
    {
        RealtimeClient check;
        ASSERT_TRUE(check.connect(server.realtime_port));
        // The greeting comes unasked as the first event of a new connection, before anything is
        // sent.
        EXPECT_EQ(check.next_event()->name, "Redis_CONNECT");
        check.emit("VersionCheck", {{"Version", "1.0.0"}});
        EXPECT_EQ(check.next_named("VersionCheck")->payload["Version"], true);
    }

    auto session = sign_in(server.web_port, "one@test.local", "first pass");
    // A token of full length is required before going on, since each later step depends on it.
    ASSERT_EQ(session.token.size(), 64u);
    RealtimeClient client;
    ASSERT_TRUE(client.connect(server.realtime_port));
    auto hello = client.next_event();
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->name, "Redis_CONNECT");
    EXPECT_EQ(hello->payload["RetCode"], 1);
    ASSERT_TRUE(announce(client, session, "PlayerOne"));

    EXPECT_EQ(money(client, session, "PlayerOne")["Money"], 5'000'000);
    client.emit("RoomsInfo", {{"Type", "1"}, {"MaxMember", "6"}});
    const auto standing = client.next_named("RoomsInfo")->payload;
    // The payload is an object keyed by room id, so its size is the number of rooms.
    EXPECT_EQ(standing.size(), 8u) << "a fresh server lists its standing rooms";
    std::set<std::pair<std::string, int>> kinds;
    for (const auto& [id, room] : standing.items()) {
        EXPECT_EQ(room["CurrentMember"], 0) << id;
        // The set folds rooms of equal rank and size into one entry; the check below asks for
        // three kinds to be present and leaves room for others.
        kinds.insert({room["RoomRank"].get<std::string>(), room["MaxMember"].get<int>()});
    }
    EXPECT_TRUE(kinds.contains({"Free", 6}) && kinds.contains({"Free", 9}) && kinds.contains({"Amature", 9}));

    // All values travel as strings, and the answer turns them into numbers and booleans: "700000"
    // comes back as 700'000 and "True" as true. The chips follow Money, not the smaller BuyIn.
    client.emit("Join OR Creat", {{"AccountID", session.account_id},
                                  {"CharacterID", "2"},
                                  {"Type", "6"},
                                  {"MaxMember", "6"},
                                  {"RoomRank", "Beginner"},
                                  {"Blind", "10000"},
                                  {"BuyIn", "500000"},
                                  {"Name", "PlayerOne"},
                                  {"Money", "700000"},
                                  {"Fast", "True"},
                                  {"IsAnte", "False"}});
    auto joined = client.next_named("Join OR Creat");
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->payload["User_Chips"], 700'000);
    EXPECT_EQ(joined->payload["Rooms_FastSpeed"], true);
    // The stack has left the account: 5'000'000 less 700'000 is 4'300'000.
    EXPECT_EQ(money(client, session, "PlayerOne")["Money"], 4'300'000);

    // Type "0" asks for counts and not for the room list. The join above shows as the single 1
    // among seven entries.
    client.emit("RoomsInfo", {{"Type", "0"}, {"MaxMember", "6"}});
    EXPECT_EQ(client.next_named("RoomsInfo")->payload["Counts"], Json::array({0, 1, 0, 0, 0, 0, 0}));

    // The watchdog's web call needs the token and answers only for its own account.
    auto check = [&](const std::optional<std::string>& token, const std::string& email) {
        return http_post(server.web_port, "Login/CheckDualLogin.php",
                         {{"email", email}, {"loginCount", std::to_string(session.login_count)}}, token)
            .json()["CheckDualLogin"]["retCode"];
    };
    EXPECT_EQ(check(session.token, "one@test.local"), 1);
    // Two different refusals: -401 when no token is sent, -403 when a valid token asks about
    // someone else's account.
    EXPECT_EQ(check(std::nullopt, "one@test.local"), -401);
    EXPECT_EQ(check(session.token, "two@test.local"), -403);

    // Operator notice reaches the bound socket.
    EXPECT_EQ(server.admin("notice Hello tables"), "ok notice sent");
    EXPECT_EQ(client.next_named("NoticeSend")->payload["Msg"], "Hello tables");

    // Signing in elsewhere revokes this session: the socket goes, the watchdog learns why.
    auto second = sign_in(server.web_port, "one@test.local", "first pass");
    // Waiting for the close first makes sure that the old session is gone before its token is
    // tried again.
    EXPECT_TRUE(client.wait_closed());
    // The old token gets its own code, -109 and not the -401 of a missing one, which is how the
    // client can tell that another sign-in took over.
    EXPECT_EQ(check(session.token, "one@test.local"), -109);
    RealtimeClient again;
    ASSERT_TRUE(again.connect(server.realtime_port));
    ASSERT_TRUE(announce(again, second, "PlayerOne"));
    // The 700'000 at the table returned to the account: 4'300'000 plus 700'000 makes 5'000'000
    // again.
    EXPECT_EQ(money(again, second, "PlayerOne")["Money"], 5'000'000) << "the revoked seat's stack came back";
}

TEST_F(Loopback, UnboundSocketsAreRefusedAndBadFramesDoNoHarm) {
    ServerProcess proper(directory, seed_file);
    ASSERT_NE(proper.realtime_port, 0);

    auto one = sign_in(proper.web_port, "one@test.local", "first pass");
    auto two = sign_in(proper.web_port, "two@test.local", "second pass");
    RealtimeClient client;
    ASSERT_TRUE(client.connect(proper.realtime_port));
    // Takes the greeting off the socket, because the check below looks at the very next event.
    client.next_named("Redis_CONNECT");

    // Three bindings that must fail: no token, an invented token, and a real token that belongs to
    // the other account.
    client.emit("USER_CONNECT", {{"AccountID", one.account_id}, {"Name", "PlayerOne"}});
    client.emit("USER_CONNECT", {{"AccountID", one.account_id}, {"Name", "PlayerOne"}, {"Token", "forged"}});
    client.emit("USER_CONNECT", {{"AccountID", two.account_id}, {"Name", "PlayerTwo"}, {"Token", one.token}});
    // Names a real account, but the socket is still unbound, so no balance may be given out.
    client.emit("Money Check", {{"Name", "PlayerOne"}, {"AccountID", one.account_id}});
    // These two are valid JSON with the wrong types: a string in place of the payload object, then
    // an object where Type should be plain text. They must be ignored without closing the socket.
    client.send_text("42[\"RoomsInfo\",\"not an object\"]");
    client.send_text("42[\"RoomsInfo\",{\"Type\":{\"deep\":[1,2,3]}}]");
    // The next answer the client sees is the version check's: nothing above was answered.
    client.emit("VersionCheck", {{"Version", "1.0.0"}});
    // The version check is answered on an unbound socket as well. Were any earlier message
    // answered, that answer would come first and be seen here, so only pings may be skipped.
    auto next = client.next_event();
    while (next && next->name == "Ping")
        next = client.next_event();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name, "VersionCheck");

    // Now bind properly: the socket stayed open through all of it.
    ASSERT_TRUE(announce(client, one, "PlayerOne"));

    // A framing error closes only that connection.
    RealtimeClient broken;
    ASSERT_TRUE(broken.connect(proper.realtime_port));
    // The two literals join into one frame, 42["unterminated, whose JSON never ends. Unlike the
    // wrong types above, this closes the connection.
    broken.send_text("4"
                     "2[\"unterminated");
    EXPECT_TRUE(broken.wait_closed());

    RealtimeClient oversized;
    ASSERT_TRUE(oversized.connect(proper.realtime_port));
    // Well-formed JSON, so the two million characters of Type alone are the reason for the close.
    oversized.send_text("42[\"RoomsInfo\",{\"Type\":\"" + std::string(2'000'000, 'x') + "\"}]");
    EXPECT_TRUE(oversized.wait_closed());

    // An answer with the right balance shows that the first client is still connected and still
    // bound.
    EXPECT_EQ(money(client, one, "PlayerOne")["Money"], 5'000'000) << "the bound client is unaffected";
}

TEST_F(Loopback, ProtectedRoomSeatsNobodyWithoutItsPin) {
    ServerProcess server(directory, seed_file);
    auto one = sign_in(server.web_port, "one@test.local", "first pass");
    auto two = sign_in(server.web_port, "two@test.local", "second pass");
    RealtimeClient owner;
    RealtimeClient guest;
    ASSERT_TRUE(owner.connect(server.realtime_port));
    ASSERT_TRUE(guest.connect(server.realtime_port));
    ASSERT_TRUE(announce(owner, one, "PlayerOne"));
    ASSERT_TRUE(announce(guest, two, "PlayerTwo"));

    // The Password makes this a protected room. The owner goes in with its creation, so there is
    // one seated player before the guest tries.
    owner.emit("Join OR Creat", {{"AccountID", one.account_id},
                                 {"CharacterID", "1"},
                                 {"Type", "9"},
                                 {"MaxMember", "9"},
                                 {"RoomRank", "Free"},
                                 {"Blind", "2000"},
                                 {"BuyIn", "100000"},
                                 {"Name", "PlayerOne"},
                                 {"Money", "100000"},
                                 {"Fast", "False"},
                                 {"IsAnte", "False"},
                                 {"Password", "8080"}});
    auto room = owner.next_named("Join OR Creat")->payload["Room_ID"].get<std::string>();

    // The nine-seat room is found in this list although MaxMember says 6.
    guest.emit("RoomsInfo", {{"Type", "1"}, {"MaxMember", "6"}});
    auto listed = guest.next_named("RoomsInfo")->payload[room];
    // The list may tell that a PIN is needed, but must not give the PIN itself away.
    EXPECT_EQ(listed["Secret"], true);
    EXPECT_NE(listed["Password"], "8080");

    // A raw "ChangeRoom", as no client of ours sends it, and one with a wrong PIN.
    for (const std::optional<std::string>& pin :
         {std::optional<std::string>(), std::optional<std::string>("1234")}) {
        // Names the failing round, since both run the same expectations.
        SCOPED_TRACE(pin ? "a wrong PIN" : "no PIN");
        Json change{{"RoomID", room},    {"AccountID", two.account_id}, {"CharacterID", "1"},
                    {"Type", "9"},       {"RoomRank", "Free"},          {"Blind", "2000"},
                    {"BuyIn", "100000"}, {"Name", "PlayerTwo"},         {"Money", "100000"}};
        if (pin)
            change["Password"] = *pin;
        guest.emit("ChangeRoom", change);
        // A refused "ChangeRoom" is answered under the name of the join event, with the reason in
        // place of a room id. Waiting for "ChangeRoom" would find nothing.
        EXPECT_EQ(guest.next_named("Join OR Creat")->payload["Room_ID"], "Wrong_Password");
        // The refusal has to come before the buy-in is taken, so the balance stays whole.
        EXPECT_EQ(money(guest, two, "PlayerTwo")["Money"], 5'000'000);
    }
    // Asks the room itself who is seated, so the test does not rest on the guest's refusal alone.
    owner.emit("RequestUserList", {{"RoomID", room}, {"Password", "8080"}});
    const Json users = owner.next_named("RequestUserList")->payload["userInfoList"];
    ASSERT_EQ(users.size(), 1u) << users;
    EXPECT_EQ(users[0]["userName"], "PlayerOne");
}

TEST_F(Loopback, AKilledServerKeepsEveryAccountsMoney) {
    {
        // The block ends this process object before another server is started on the same
        // directory.
        ServerProcess server(directory, seed_file);
        auto one = sign_in(server.web_port, "one@test.local", "first pass");
        RealtimeClient client;
        ASSERT_TRUE(client.connect(server.realtime_port));
        ASSERT_TRUE(announce(client, one, "PlayerOne"));
        client.emit("Join OR Creat", {{"AccountID", one.account_id},
                                      {"CharacterID", "1"},
                                      {"Type", "6"},
                                      {"MaxMember", "6"},
                                      {"RoomRank", "Junior"},
                                      {"Blind", "20000"},
                                      {"BuyIn", "1000000"},
                                      {"Name", "PlayerOne"},
                                      {"Money", "3000000"},
                                      {"Fast", "False"},
                                      {"IsAnte", "False"}});
        EXPECT_EQ(client.next_named("Join OR Creat")->payload["User_Chips"], 3'000'000);
        // Most of the money is now at the table, 3'000'000 of 5'000'000, and would be lost if only
        // the account balance were kept.
        EXPECT_EQ(money(client, one, "PlayerOne")["Money"], 2'000'000);
        // SIGKILL cannot be caught, so no shutdown code gets to hand the stack back. What the next
        // server knows must already be in the store.
        server.signal_and_wait(SIGKILL);
    }
    ServerProcess restarted(directory, seed_file);
    // The old socket died with the process, so the player signs in and binds anew.
    auto one = sign_in(restarted.web_port, "one@test.local", "first pass");
    RealtimeClient client;
    ASSERT_TRUE(client.connect(restarted.realtime_port));
    ASSERT_TRUE(announce(client, one, "PlayerOne"));
    // The account's 2'000'000 and the 3'000'000 from the lost table add up to the full amount.
    EXPECT_EQ(money(client, one, "PlayerOne")["Money"], 5'000'000);
    EXPECT_EQ(restarted.stop(), 0) << "a clean stop when standard input closes";
}

// An operator's block is the account's one playing block: both limit answers report it, joins are
// refused, and all of it holds after a restart until it is lifted.
TEST_F(Loopback, APlayBlockIsReportedRefusesJoinsAndSurvivesARestart) {
    // Returns the room id, or "Fail" when the server refuses. A missing answer becomes a text of
    // its own, so it cannot be mistaken for a refusal.
    const auto join = [](RealtimeClient& client, const Session& session) {
        client.emit("Join OR Creat", {{"AccountID", session.account_id},
                                      {"CharacterID", "1"},
                                      {"Type", "6"},
                                      {"MaxMember", "6"},
                                      {"RoomRank", "Free"},
                                      {"Blind", "2000"},
                                      {"BuyIn", "100000"},
                                      {"Name", "PlayerOne"},
                                      {"Money", "100000"},
                                      {"Fast", "False"},
                                      {"IsAnte", "False"}});
        auto answer = client.next_named("Join OR Creat");
        return answer ? answer->payload["Room_ID"].get<std::string>() : std::string("no answer");
    };
    // Tells only whether a block is in force, while limit_info below gives its details. Both send
    // the session's token with the account id.
    const auto limit = [](const ServerProcess& server, const Session& session) {
        return http_post(server.web_port, "Limit/Player_Limit.php", {{"ID", session.account_id}},
                         session.token)
            .json()["player_limit"];
    };
    const auto limit_info = [](const ServerProcess& server, const Session& session) {
        return http_post(server.web_port, "Limit/Player_LimitInfo.php", {{"ID", session.account_id}},
                         session.token)
            .json()["player_limitinfo"];
    };

    // Declared outside the block so that the answer from before the restart can be compared with
    // the one after it.
    Json blocked_info;
    {
        ServerProcess server(directory, seed_file);
        ASSERT_TRUE(server.listening()) << server.log_text();
        auto one = sign_in(server.web_port, "one@test.local", "first pass");
        EXPECT_EQ(limit(server, one), (Json{{"retCode", 1}, {"Limit_Time", 0}}));
        // Whole-object comparison: without a block the answer has no Time, Start_Time or End_Time
        // at all.
        EXPECT_EQ(limit_info(server, one), (Json{{"retCode", 1}}));
        EXPECT_EQ(server.admin("block-play one@test.local 3"), "ok play blocked");

        // Limit_Time is 1 for a block of 3, so it works as a flag; the length is in the other
        // answer's Time.
        EXPECT_EQ(limit(server, one)["Limit_Time"], 1);
        blocked_info = limit_info(server, one);
        EXPECT_EQ(blocked_info["retCode"], 1);
        EXPECT_EQ(blocked_info["Time"], 3);
        EXPECT_TRUE(is_utc_time_text(blocked_info.value("Start_Time", ""))) << blocked_info;
        EXPECT_TRUE(is_utc_time_text(blocked_info.value("End_Time", ""))) << blocked_info;
        // The token is good but the id is not its account's, so the details are refused.
        EXPECT_EQ(limit_info(server, Session{"999", one.token, 0, one.uuid})["retCode"], -403);

        RealtimeClient client;
        ASSERT_TRUE(client.connect(server.realtime_port));
        ASSERT_TRUE(announce(client, one, "PlayerOne"));
        EXPECT_EQ(join(client, one), "Fail");
        // Stops inside the block, so the store is closed before the next server opens it.
        EXPECT_EQ(server.stop(), 0) << server.log_text();
    }

    ServerProcess restarted(directory, seed_file);
    ASSERT_TRUE(restarted.listening()) << restarted.log_text();
    auto one = sign_in(restarted.web_port, "one@test.local", "first pass");
    EXPECT_EQ(limit(restarted, one)["Limit_Time"], 1);
    // Equal start and end times show that the block was kept and not begun again at the restart.
    EXPECT_EQ(limit_info(restarted, one), blocked_info) << "the same block, from the store";
    RealtimeClient client;
    ASSERT_TRUE(client.connect(restarted.realtime_port));
    ASSERT_TRUE(announce(client, one, "PlayerOne"));
    EXPECT_EQ(join(client, one), "Fail");

    // A length of 0 lifts the block.
    EXPECT_EQ(restarted.admin("block-play one@test.local 0"), "ok play unblocked");
    EXPECT_EQ(limit_info(restarted, one), (Json{{"retCode", 1}}));
    // The socket that was refused a moment ago may join at once, with no new sign-in. Room ids
    // begin with rank and size, here "Free6", so only that part is compared.
    EXPECT_EQ(join(client, one).substr(0, 5), "Free6");
}

// What the lobby's new-mail badge needs: the operator's mail arrives as "SendMessage" and the box
// lists it unread.
TEST_F(Loopback, OperatorMailReachesTheLobbyAndItsBox) {
    ServerProcess server(directory, seed_file);
    ASSERT_TRUE(server.listening()) << server.log_text();
    auto one = sign_in(server.web_port, "one@test.local", "first pass");
    RealtimeClient client;
    ASSERT_TRUE(client.connect(server.realtime_port));
    // The socket must be bound before the mail is sent, or there would be no one to tell.
    ASSERT_TRUE(announce(client, one, "PlayerOne"));

    // The bar separates the subject from the body, as the two checks on the box show. Unlike a
    // player's mail, this one needs no relay from a sender's socket.
    EXPECT_EQ(server.admin("mail one@test.local Welcome | Have a seat"), "ok mail sent");
    auto told = client.next_named("SendMessage");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->payload["Name"], "Operator");

    // The second account is signed in only to obtain a real uuid that is not the caller's.
    const auto two = sign_in(server.web_port, "two@test.local", "second pass");
    // Always uses the first account's token, so only the uuid differs between the two calls.
    const auto view = [&](const std::string& uuid) {
        return http_post(server.web_port, "Message/ViewMessage.php", {{"uuid", uuid}}, one.token)
            .json()["ViewMessage"];
    };
    const auto box = view(one.uuid);
    EXPECT_EQ(box["retCode"], 1);
    ASSERT_EQ(box["Message"].size(), 1u) << box;
    EXPECT_EQ(box["Message"][0]["Message_Subject"], "Welcome");
    EXPECT_EQ(box["Message"][0]["Message_Detail"], "Have a seat");
    EXPECT_EQ(box["Message"][0]["isRead"], 0);
    EXPECT_EQ(view(two.uuid)["retCode"], -403);
}

} // namespace
} // namespace holdem::server::testing
