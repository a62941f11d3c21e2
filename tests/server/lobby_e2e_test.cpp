// The lobby's services against the real holdem-server: attendance claimed once however the claims
// race, the calendar moved by the operator of a test server, the news from its seed, mail badges
// only for mail just sent, another's mail untouchable, and a reward paid once per key.

#include "common/protocol/endpoints.h"
#include "tests/server/server_e2e.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace holdem::server::testing {
namespace {

namespace path = protocol::path;

// A player signed in over the web API and bound on a socket.
struct Lobby {
    // Holds the whole sign-in answer. The accessors below give "" for a key that is absent, but
    // they need an object here, so they are of use only after enter_lobby has filled it.
    Json login;
    RealtimeClient socket;

    std::string token() const { return login.value("Token", ""); }
    std::string uuid() const { return login.value("uuID", ""); }
    std::string id() const { return login.value("Holdem_Account_ID", ""); }
};

// Posts the form with the caller's own token and unwraps the member that the endpoint table names
// for this path. A body that is no object, or one without that member, gives a null Json, so a
// later retCode comparison fails as an expectation instead of throwing.
Json call(const test_support::ServerProcess& server, const Lobby& caller, std::string_view endpoint,
          const FormFields& fields = {}) {
    const Json body = http_post(server.web_port, std::string(endpoint), fields, caller.token()).json();
    // The lookup is dereferenced directly, so the path has to be one from the endpoint table.
    const std::string member(protocol::find_endpoint(endpoint)->answer);
    return body.is_object() ? body.value(member, Json()) : Json();
}

// What reaches the player until its "Money Check" is answered, and that answer's money. Asked after
// the other sockets' packets were answered, it shows whether any of them reached this player.
std::pair<std::vector<std::string>, std::int64_t> events_until_money(Lobby& lobby, const std::string& name) {
    // This request acts as a marker: the loop below gathers what arrives ahead of its answer. With
    // no answer, the names seen so far come back with money -1, a value no balance in these tests
    // has.
    lobby.socket.emit("Money Check", {{"Name", name}, {"AccountID", lobby.id()}});
    std::vector<std::string> events;
    while (const auto event = lobby.socket.next_event()) {
        if (event->name == "Money Check")
            return {events, event->payload.value("Money", std::int64_t{-1})};
        // Pings are left out so that tests can compare the list exactly.
        if (event->name != "Ping")
            events.push_back(event->name);
    }
    return {events, -1};
}

class LobbyServicesE2E : public ServerE2E {
protected:
    // Signs in first because binding the socket needs the account id and token from that answer.
    // True means that USER_CONNECT was answered; what the answer says is not looked at.
    static bool enter_lobby(const test_support::ServerProcess& server, const SeedAccount& account,
                            Lobby& lobby) {
        lobby.login = sign_in(server.web_port, account);
        if (lobby.login.value("retCode", 0) != 1 || !lobby.socket.connect(server.realtime_port))
            return false;
        lobby.socket.emit("USER_CONNECT",
                          {{"AccountID", lobby.id()}, {"Name", account.name}, {"Token", lobby.token()}});
        return lobby.socket.next_named("USER_CONNECT").has_value();
    }
};

TEST_F(LobbyServicesE2E, AttendancePaysOnceForRacingClaimsAndTheNextDayOffersTheNextCell) {
    const auto news_seed = std::string(HOLDEM_SOURCE_DIR) + "/server/seed/demo_news.json";
    // Test mode is what lets the clock be moved further down; the other test starts without it and
    // gets an error for the same command.
    auto server = start_server({"--test-mode", "--news-seed", news_seed});
    ASSERT_TRUE(server->listening()) << server->log_text();
    Json login = sign_in(server->web_port, first_account);
    // Attendance 1 offers the board and Attendance_Count tells how many cells were claimed before,
    // so a new account starts at 1 and 0.
    EXPECT_EQ(login["Attendance"], 1);
    EXPECT_EQ(login["Attendance_Count"], 0);
    const std::int64_t money = login.value("Money", std::int64_t{0});

    constexpr int claimers = 8;
    // A starting gate: each thread counts itself in and spins until all eight are there, so the
    // posts go out as close together as possible. Without it the first claim could be finished
    // before the last thread even starts.
    std::atomic<int> ready{0};
    std::vector<Json> answers(claimers);
    std::vector<std::thread> threads;
    for (int i = 0; i < claimers; ++i)
        threads.emplace_back([&, i] {
            ++ready;
            while (ready < claimers)
                std::this_thread::yield();
            // Each thread writes only its own element of a vector sized beforehand, and login is
            // only read, so no lock is needed.
            answers[i] = http_post(server->web_port, path::ProcessAttendance,
                                   {{"uuid", login.value("uuID", "")}}, login.value("Token", ""))
                             .json()["process_Attendance"];
        });
    // The answers may be read only after all threads have been joined.
    for (auto& thread : threads)
        thread.join();
    // Whole objects are compared, so of eight answers one must be exactly the 10000 reward and
    // seven a bare -1, with no Reward member beside it.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), Json{{"retCode", 1}, {"Reward", 10000}}), 1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), Json{{"retCode", -1}}), claimers - 1);

    login = sign_in(server->web_port, first_account);
    EXPECT_EQ(login["Attendance"], 0) << "a new sign-in shows no board";
    // The balance proves the single payment independently of the answers: two accepted claims
    // would show 20000 more.
    EXPECT_EQ(login["Money"], money + 10000);

    // 86400 seconds are one day, which makes the next cell due.
    EXPECT_EQ(server->admin("advance-clock 86400"), "ok clock moved");
    // Signing in again replaces the token, so the calls that follow must use the new login.
    login = sign_in(server->web_port, first_account);
    EXPECT_EQ(login["Attendance"], 1);
    EXPECT_EQ(login["Attendance_Count"], 1);
    EXPECT_EQ(http_post(server->web_port, path::ProcessAttendance, {{"uuid", login.value("uuID", "")}},
                        login.value("Token", ""))
                  .json()["process_Attendance"]["Reward"],
              20000);

    const Json news = http_post(server->web_port, path::PageNoticeList, {}, login.value("Token", ""))
                          .json()["PageNoticeList"];
    ASSERT_EQ(news["Result"].size(), 2u) << news;
    EXPECT_EQ(news["Result"][0]["NoticeTitle"], "Welcome to the tables");
    // The text before the bar becomes the title and the rest the contents. The two seeded notices
    // come first, hence number 3.
    EXPECT_EQ(server->admin("news-add Maintenance | Tonight at two"), "ok notice 3 added");
    // The added notice is now at index 0, ahead of the seeded ones, and its plain text comes back
    // wrapped in markup.
    EXPECT_EQ(http_post(server->web_port, path::PageNoticeList, {}, login.value("Token", ""))
                  .json()["PageNoticeList"]["Result"][0]["NoticeContents"],
              "<p><span>Tonight at two</span></p>");
}

TEST_F(LobbyServicesE2E, MailBadgesOnlyForMailJustSentAnotherMailIsUntouchableAndARewardPaysOnce) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    Lobby one;
    Lobby two;
    ASSERT_TRUE(enter_lobby(*server, first_account, one));
    ASSERT_TRUE(enter_lobby(*server, second_account, two));
    // Keeps the balance before any reward, and also drains whatever the sign-in left on this
    // socket.
    const std::int64_t money = events_until_money(two, second_account.name).second;

    // A raw "SendMessage" with no mail badges nobody.
    one.socket.emit("SendMessage", {{"Name", second_account.name}});
    // The result is dropped on purpose. Once this socket's later request is answered, its
    // "SendMessage" has been handled too, so a badge for the second player would already be under
    // way.
    events_until_money(one, first_account.name);
    EXPECT_TRUE(events_until_money(two, second_account.name).first.empty());

    const auto send = [&](const std::string& to) {
        return call(
            *server, one, path::SendMessage,
            {{"uuid", one.uuid()}, {"otherID", to}, {"subject", "Hello"}, {"message", "A seat is free"}});
    };
    EXPECT_EQ(send("Nobody")["retCode"], -14);
    ASSERT_EQ(send(second_account.name)["retCode"], 1);
    // Two relays for one stored mail: the first uses up the badge and the second must find none
    // left.
    one.socket.emit("SendMessage", {{"Name", second_account.name}});
    one.socket.emit("SendMessage", {{"Name", second_account.name}});
    events_until_money(one, first_account.name);
    EXPECT_EQ(events_until_money(two, second_account.name).first, std::vector<std::string>{"SendMessage"})
        << "one badge for the one mail";

    const Json box = call(*server, two, path::ViewMessage, {{"uuid", two.uuid()}})["Message"];
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0]["PlayerName"], first_account.name);
    // The number arrives as a JSON number but goes back as form text.
    const std::string number = box[0]["Message_Num"].dump();

    // The first account's calls naming the second's mail or uuid change nothing.
    EXPECT_EQ(call(*server, one, path::ViewMessage, {{"uuid", two.uuid()}})["retCode"], -403);
    EXPECT_EQ(
        call(*server, one, path::ReadMessage, {{"uuid", one.uuid()}, {"message_num", number}})["retCode"],
        -1);
    // Deleting answers 1 even though nothing was removed, because numbers outside the caller's box
    // are passed over. Only the later look at the second account's box shows that the mail
    // survived.
    EXPECT_EQ(call(*server, one, path::DeleteMessage,
                   {{"uuid", one.uuid()}, {"message_num", " " + number}})["retCode"],
              1);
    EXPECT_EQ(
        call(*server, one, path::DeleteMessage, {{"uuid", two.uuid()}, {"message_num", number}})["retCode"],
        -403);
    // Comparing the whole box also covers its isRead value. The uuid is left out here, and the
    // token alone picks the account.
    EXPECT_EQ(call(*server, two, path::ViewMessage)["Message"], box) << "still there, still unread";

    EXPECT_EQ(call(*server, two, path::ReadMessage, {{"message_num", number}})["retCode"], 1);
    // A number that names no mail of the caller, here 0, does not stop the others in the list from
    // being deleted.
    EXPECT_EQ(call(*server, two, path::DeleteMessage, {{"message_num", "0, " + number}})["retCode"], 1);
    EXPECT_TRUE(call(*server, two, path::ViewMessage)["Message"].empty());

    // "cup-1-first" is the key that makes the payment unique; the amount follows it, then the
    // mail's subject and text.
    EXPECT_EQ(server->admin("reward " + second_account.email + " cup-1-first 25000 Prize | First place"),
              "ok reward delivered");
    auto [told, paid] = events_until_money(two, second_account.name);
    EXPECT_EQ(told, (std::vector<std::string>{"SendMessage", "TournamentRewardReceive"}));
    EXPECT_EQ(paid, money + 25000);
    // The same key with the same amount but a shorter text is still a repeat, so the key decides
    // and not the wording.
    EXPECT_EQ(server->admin("reward " + second_account.email + " cup-1-first 25000 Prize"),
              "ok reward cup-1-first was delivered before; nothing paid");
    std::tie(told, paid) = events_until_money(two, second_account.name);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(paid, money + 25000);
    // The box was emptied before the first reward, so its one mail shows that the repeat sent
    // none.
    EXPECT_EQ(call(*server, two, path::ViewMessage)["Message"].size(), 1u);

    EXPECT_EQ(server->admin("advance-clock 60").substr(0, 5), "error") << "not a test server";
}

} // namespace
} // namespace holdem::server::testing
