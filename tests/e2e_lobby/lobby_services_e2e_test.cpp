// The lobby's services against a real server, by clicks: the attendance board day after day, the
// news it leads to, mail between two players and a reward, and the settings kept across a
// restart of the program. Raw web calls stand for a client that is not ours.
#include "common/protocol/endpoints.h"
#include "common/protocol/event_names.h"
#include "common/version.h"
#include "tests/e2e_lobby/lobby_e2e.h"
#include "tests/server/test_client.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <future>
#include <sstream>

namespace holdem::test_support::lobby_e2e {
namespace {

using server::testing::http_post;

constexpr std::int64_t first_reward = 10000;
constexpr std::int64_t second_reward = 20000;
const std::string attendance_day = "Canvas/Attendance/Window/Day/";
const std::string notice_list = "Canvas/NewsPanel/Window/News/NoticeScroll/NoticeList/";

bool shown_now(const NodeState& state) {
    return state.active;
}
bool hidden_now(const NodeState& state) {
    return state.exists && !state.active;
}

// A sign-in over the web API only, as another program would make it.
struct RawSession {
    std::string token;
    std::string uuid;
    std::string account;
    std::int64_t money = 0;
};

std::optional<RawSession> raw_sign_in(const ServerProcess& server, const Player& player) {
    const Json answer = http_post(server.web_port, protocol::path::AppLogin,
                                  {{"email", player.email}, {"password", player.password}})
                            .json();
    if (!answer.is_object() || !answer.contains("app_login"))
        return std::nullopt;
    const Json& login = answer["app_login"];
    if (login.value("retCode", 0) != 1)
        return std::nullopt;
    return RawSession{login.value("Token", ""), login.value("uuID", ""), login.value("Holdem_Account_ID", ""),
                      login.value("Money", std::int64_t{0})};
}

// The operation's member of a raw call's answer.
Json raw_call(const ServerProcess& server, const RawSession& session, const char* path,
              server::FormFields fields) {
    const Json answer = http_post(server.web_port, path, fields, session.token).json();
    if (!answer.is_object() || answer.empty())
        return Json();
    return answer.begin().value();
}

// Money as the lobby's label writes it: "50,005,000".
std::string grouped(std::int64_t amount) {
    std::string text = std::to_string(amount);
    for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3)
        text.insert(static_cast<std::size_t>(at), ",");
    return text;
}

// The open mail's date as the client shows it ("Dec / 26  03 : 31"), against the server's calendar
// (UTC) a minute either side of now.
bool sent_this_minute(const std::string& shown) {
    constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    for (const std::time_t moment : {now - 60, now, now + 60}) {
        std::tm utc{};
        gmtime_r(&moment, &utc);
        char text[32];
        std::snprintf(text, sizeof text, "%s / %02d  %02d : %02d",
                      months[static_cast<std::size_t>(utc.tm_mon)], utc.tm_mday, utc.tm_hour, utc.tm_min);
        if (shown == text)
            return true;
    }
    return false;
}

// A realtime socket announced for the session, as the client binds its own.
::testing::AssertionResult bind_socket(server::testing::RealtimeClient& socket, const ServerProcess& server,
                                       const RawSession& session, const Player& player) {
    if (!socket.connect(server.realtime_port) || !socket.next_named(protocol::event::Redis_CONNECT))
        return ::testing::AssertionFailure() << "no realtime connection";
    socket.send(protocol::event::VersionCheck, {{"Version", std::string(client_version())}});
    if (!socket.next_named(protocol::event::VersionCheck))
        return ::testing::AssertionFailure() << "no version answer";
    socket.send(protocol::event::USER_CONNECT,
                {{"AccountID", session.account}, {"Name", player.name}, {"Token", session.token}});
    const auto bound = socket.next_named(protocol::event::USER_CONNECT);
    if (!bound || bound->payload.value("RetCode", 0) != 1)
        return ::testing::AssertionFailure() << "the announcement was not confirmed";
    return ::testing::AssertionSuccess();
}

std::int64_t money(HeadlessClient& client) {
    return client.data().value("User_Total_Money", std::int64_t{-1});
}

// Shut the board the lobby opens on, and the news it leads to.
::testing::AssertionResult close_the_openers(HeadlessClient& client) {
    if (client.state("Attendance").active &&
        (!client.click("AttendanceClose") || !client.wait_for_node("NewsPanel", shown_now)))
        return ::testing::AssertionFailure() << "the board led to no news\n" << client.log_text();
    if (client.state("NewsPanel").active && !client.click("NewsPanelClose"))
        return ::testing::AssertionFailure() << "the news did not close";
    return ::testing::AssertionSuccess();
}

struct LobbyServicesE2e : LobbyE2e {
    void SetUp() override {
        fs::remove_all(directory);
        fs::create_directories(directory / "server");
        restart_server({"--test-mode", "--news-seed", HOLDEM_NEWS_FILE});
    }
};

TEST_F(LobbyServicesE2e, TheBoardPaysEachDayOnceAndLeadsToTheNews) {
    std::optional<HeadlessClient> a(std::in_place, directory / "a1", *server);
    ASSERT_TRUE(sign_in(*a, player_a));
    // The first day: today's claim on the first cell, nothing stamped.
    ASSERT_TRUE(a->wait_for_node("Attendance", shown_now)) << a->log_text();
    EXPECT_TRUE(a->state(attendance_day + "Day_1/ToDay").active);
    EXPECT_FALSE(a->state(attendance_day + "Day_1/Stamp").active);
    const std::int64_t start = money(*a);

    ASSERT_TRUE(a->click(attendance_day + "Day_1/ToDay"));
    ASSERT_TRUE(a->wait_for_node(attendance_day + "Day_1/Stamp/Check", shown_now)) << a->log_text();
    EXPECT_TRUE(hidden_now(a->state(attendance_day + "Day_1/ToDay")));
    EXPECT_EQ(money(*a), start + first_reward);
    // A second click finds no button.
    EXPECT_FALSE(a->click(attendance_day + "Day_1/ToDay"));

    // Closing the board opens the news with the operator's notices; one opened shows its paragraphs.
    ASSERT_TRUE(a->click("AttendanceClose"));
    ASSERT_TRUE(a->wait_for_node("NewsPanel", shown_now)) << a->log_text();
    ASSERT_TRUE(a->wait_for_node("NoticeAt1", shown_now)) << a->log_text();
    EXPECT_FALSE(a->state("NoticeAt2").exists);
    std::vector<std::string> titles;
    for (const char* row : {"NoticeAt0", "NoticeAt1"})
        titles.push_back(a->state(notice_list + row + "/Title").label.value_or(""));
    const std::string welcome = titles[0] == "Welcome to the tables" ? "0" : "1";
    EXPECT_EQ(titles[welcome == "0" ? 1 : 0], "Mail between players");
    EXPECT_FALSE(a->state("NoticeContents" + welcome).active);
    ASSERT_TRUE(a->click("NoticeAt" + welcome));
    EXPECT_TRUE(a->state("NoticeContents" + welcome).active);
    EXPECT_EQ(a->state(notice_list + "NoticeContents" + welcome + "/Contents").label,
              "Cash tables of six and nine seats are open around the clock.\n"
              "Claim your attendance reward every day: the seventh day pays the most.\n");
    ASSERT_EQ(a->stop(), 0) << a->log_text();

    // Another program of the player's: the notices in the order shown, and its claims, one and then
    // two at once, pay nothing.
    const auto raw = raw_sign_in(*server, player_a);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->money, start + first_reward);
    const Json news = raw_call(*server, *raw, protocol::path::PageNoticeList, {});
    std::vector<std::string> served;
    for (const Json& notice : news.value("Result", Json::array()))
        served.push_back(notice.value("NoticeTitle", ""));
    EXPECT_EQ(served, titles) << news.dump();
    // The operator's list says the same on its one answer line; the next command's answer follows.
    const std::string listing = server->admin("news");
    EXPECT_TRUE(listing.starts_with("ok ") && listing.find(titles[0]) < listing.find(" | ") &&
                listing.find(titles[1]) > listing.find(" | "))
        << listing;
    const auto claim = [&] {
        return raw_call(*server, *raw, protocol::path::ProcessAttendance, {{"uuid", raw->uuid}})
            .value("retCode", 0);
    };
    EXPECT_EQ(claim(), -1);
    auto first = std::async(std::launch::async, claim);
    auto second = std::async(std::launch::async, claim);
    EXPECT_EQ(first.get(), -1);
    EXPECT_EQ(second.get(), -1);

    // A new sign-in the same day: no board, and the server's "Money Check" says one claim was paid.
    a.emplace(directory / "a2", *server);
    ASSERT_TRUE(sign_in(*a, player_a));
    ASSERT_TRUE(a->wait_until([&] { return money(*a) == start + first_reward; })) << money(*a);
    EXPECT_TRUE(hidden_now(a->state("Attendance")));
    ASSERT_EQ(a->stop(), 0) << a->log_text();

    // A day on: the first cell stamped, the second offered and paid.
    ASSERT_EQ(server->admin("advance-clock 86400"), "ok clock moved");
    a.emplace(directory / "a3", *server);
    ASSERT_TRUE(sign_in(*a, player_a));
    ASSERT_TRUE(a->wait_for_node("Attendance", shown_now)) << a->log_text();
    EXPECT_TRUE(a->state(attendance_day + "Day_1/Stamp/Check").active);
    EXPECT_TRUE(a->state(attendance_day + "Day_2/ToDay").active);
    ASSERT_TRUE(a->click(attendance_day + "Day_2/ToDay"));
    ASSERT_TRUE(a->wait_for_node(attendance_day + "Day_2/Stamp/Check", shown_now)) << a->log_text();
    EXPECT_EQ(money(*a), start + first_reward + second_reward);
    ASSERT_EQ(a->stop(), 0) << a->log_text();
}

// The numbers of the mail in a box, newest first.
std::vector<std::string> mail_numbers(const Json& box) {
    std::vector<std::string> numbers;
    for (const Json& mail : box.value("Message", Json::array()))
        numbers.push_back(std::to_string(mail.value("Message_Num", 0)));
    return numbers;
}

const std::string slot = "Canvas/NewsPanel/Window/Messages/Slot_";
const std::string mail_view = "Canvas/NewsPanel/Window/Messages/MailView/";
const std::string mail_count = "Canvas/NewsPanel/Window/Messages/Archive_Message";

// The count of the box's mail as its label says, once the box has loaded.
::testing::AssertionResult open_mail_box(HeadlessClient& client, const std::string& count) {
    if (!client.click("MailButton") ||
        !client.wait_for_node(mail_count, [&](const NodeState& s) { return s.active && s.label == count; }))
        return ::testing::AssertionFailure() << "the box does not hold " << count << " mail\n"
                                             << client.log_text();
    return ::testing::AssertionSuccess();
}

TEST_F(LobbyServicesE2e, MailBetweenTwoPlayersAndARewardPaidOnce) {
    HeadlessClient a(directory / "a", *server);
    HeadlessClient b(directory / "b", *server, Recorded::Yes);
    ASSERT_TRUE(sign_in(a, player_a));
    ASSERT_TRUE(sign_in(b, player_b));
    ASSERT_TRUE(close_the_openers(a));
    ASSERT_TRUE(close_the_openers(b));
    ASSERT_TRUE(b.wait_for_node("MessageAlarm", hidden_now)) << "an empty box";
    const std::int64_t start = money(b);

    // A writes to B by nickname.
    ASSERT_TRUE(open_mail_box(a, "0"));
    ASSERT_TRUE(a.click("Write"));
    ASSERT_TRUE(a.type("IF_To", player_b.name));
    ASSERT_TRUE(a.type("IF_Title", "Rematch"));
    ASSERT_TRUE(a.type("IF_Content", "Same table at nine?"));
    ASSERT_TRUE(a.click("Send"));
    ASSERT_TRUE(a.wait_for_node("SendPanel", hidden_now)) << a.log_text();
    EXPECT_TRUE(b.wait_for_node("MessageAlarm", shown_now)) << b.log_text();

    // An unknown nickname: the panel stays with its error.
    ASSERT_TRUE(a.click("Write"));
    ASSERT_TRUE(a.type("IF_To", "NobodyOfThatName"));
    ASSERT_TRUE(a.type("IF_Title", "Hello"));
    ASSERT_TRUE(a.type("IF_Content", "Anyone?"));
    ASSERT_TRUE(a.click("Send"));
    EXPECT_TRUE(a.wait_for_node("ErrorText", shown_now)) << a.log_text();
    EXPECT_TRUE(a.state("SendPanel").active);
    ASSERT_EQ(a.stop(), 0) << a.log_text();

    // B sees A's name, opens the mail (twice), and no badge is left.
    ASSERT_TRUE(open_mail_box(b, "1"));
    EXPECT_FALSE(b.state("MessageAlarm").active);
    EXPECT_EQ(b.state(slot + "0/Name").label, "[ " + std::string(player_a.name) + " ]");
    EXPECT_EQ(b.state(slot + "0/Title").label, "Rematch");
    // The server's dates as the client reads them: its mail lives 30 days, sent this minute.
    EXPECT_EQ(b.state(slot + "0/Expire").label, "30 days");
    ASSERT_TRUE(b.click(slot + "0"));
    EXPECT_EQ(b.state(mail_view + "From").label, player_a.name);
    EXPECT_EQ(b.state(mail_view + "Content").label, "Same table at nine?");
    EXPECT_TRUE(sent_this_minute(b.state(mail_view + "Time").label.value_or("")))
        << *b.state(mail_view + "Time").label;
    ASSERT_TRUE(b.click(slot + "0"));
    ASSERT_TRUE(b.click("NewsPanelClose"));
    EXPECT_TRUE(hidden_now(b.state("MessageAlarm")));

    // A socket of A's that sent no mail: its "SendMessage" badges nobody. Once A's session has sent
    // B a mail, the same packet does.
    const auto raw_a = raw_sign_in(*server, player_a);
    ASSERT_TRUE(raw_a);
    server::testing::RealtimeClient socket;
    ASSERT_TRUE(bind_socket(socket, *server, *raw_a, player_a));
    socket.send(protocol::event::SendMessage, {{"Name", player_b.name}});
    EXPECT_FALSE(b.wait_for_node("MessageAlarm", shown_now, std::chrono::milliseconds(1500)));
    EXPECT_EQ(raw_call(*server, *raw_a, protocol::path::SendMessage,
                       {{"uuid", raw_a->uuid},
                        {"otherID", player_b.name},
                        {"subject", "Later"},
                        {"message", "One more"}})
                  .value("retCode", 0),
              1);
    socket.send(protocol::event::SendMessage, {{"Name", player_b.name}});
    EXPECT_TRUE(b.wait_for_node("MessageAlarm", shown_now)) << b.log_text();

    // A reward: B's money and its label follow once, and the same key again pays nothing.
    const std::string reward =
        "reward " + std::string(player_b.email) + " final-7 5000 Tournament prize | First";
    ASSERT_EQ(server->admin(reward), "ok reward delivered");
    ASSERT_TRUE(b.wait_for_node("User_Money", [&](const NodeState& s) {
        return money(b) == start + 5000 && s.label == grouped(start + 5000);
    })) << b.log_text();
    EXPECT_TRUE(b.wait_for_node("MessageAlarm", shown_now));
    EXPECT_EQ(server->admin(reward), "ok reward final-7 was delivered before; nothing paid");

    // The prize's mail above A's two; reading and deleting them moves no money.
    ASSERT_TRUE(open_mail_box(b, "3"));
    EXPECT_EQ(b.state(slot + "0/Name").label, "[ Operator ]");
    ASSERT_TRUE(b.click(slot + "0"));
    EXPECT_EQ(b.state(mail_view + "Subject").label, "Tournament prize");
    ASSERT_TRUE(b.click("SelectAll"));
    ASSERT_TRUE(b.click("Delete"));
    ASSERT_TRUE(b.wait_for_node(mail_count, [](const NodeState& s) { return s.label == "0"; }))
        << b.log_text();
    EXPECT_FALSE(b.state(slot + "0").active);
    ASSERT_TRUE(b.click("NewsPanelClose"));
    EXPECT_EQ(money(b), start + 5000);
    ASSERT_EQ(b.stop(), 0) << b.log_text();

    // B's program asked the server to mark each mail read once: A's and the prize's.
    std::ifstream file(b.recording_file());
    const Json recording = Json::parse(file, nullptr, false);
    int reads = 0;
    for (const Json& step : recording.value("steps", Json::array()))
        reads += step.value("web", "") == protocol::path::ReadMessage;
    EXPECT_EQ(reads, 2);

    // A program with A's session naming B's mail or B's account changes nothing of B's box.
    ASSERT_TRUE(
        server->admin("mail " + std::string(player_b.email) + " Kept | For B only").starts_with("ok"));
    const auto raw_b = raw_sign_in(*server, player_b);
    ASSERT_TRUE(raw_b);
    EXPECT_EQ(raw_b->money, start + 5000);
    const Json box_of_b = raw_call(*server, *raw_b, protocol::path::ViewMessage, {{"uuid", raw_b->uuid}});
    const auto numbers = mail_numbers(box_of_b);
    ASSERT_EQ(numbers.size(), 1u) << box_of_b.dump();
    const auto code = [&](const char* path, server::FormFields fields) {
        return raw_call(*server, *raw_a, path, std::move(fields)).value("retCode", 0);
    };
    EXPECT_EQ(code(protocol::path::ViewMessage, {{"uuid", raw_b->uuid}}), -403);
    EXPECT_EQ(code(protocol::path::ReadMessage, {{"uuid", raw_a->uuid}, {"message_num", numbers[0]}}), -1);
    EXPECT_EQ(code(protocol::path::ReadMessage, {{"uuid", raw_b->uuid}, {"message_num", numbers[0]}}), -403);
    code(protocol::path::DeleteMessage, {{"uuid", raw_a->uuid}, {"message_num", " " + numbers[0]}});
    EXPECT_EQ(code(protocol::path::DeleteMessage, {{"uuid", raw_b->uuid}, {"message_num", numbers[0]}}),
              -403);
    EXPECT_EQ(code(protocol::path::DeleteMessage,
                   {{"uuid", raw_a->uuid}, {"message_num", numbers[0] + ") OR 1=1"}}),
              -2);
    EXPECT_EQ(raw_call(*server, *raw_b, protocol::path::ViewMessage, {{"uuid", raw_b->uuid}}), box_of_b);
}

// The stored settings text: its keys in order, and the record.
std::pair<std::vector<std::string>, Json> stored_settings(const fs::path& config) {
    std::ifstream file(config / "preferences.json");
    const Json preferences = Json::parse(file, nullptr, false);
    if (!preferences.is_object() || !preferences.contains("ClientSaveData"))
        return {};
    const Json settings = Json::parse(preferences.value("ClientSaveData", ""), nullptr, false);
    std::vector<std::string> keys;
    for (const auto& [key, value] : settings.items())
        keys.push_back(key);
    return {keys, settings};
}

const std::string settings_window = "Canvas/settingScreen/Window/";

TEST_F(LobbyServicesE2e, EverySettingComesBackAfterARestart) {
    std::optional<HeadlessClient> a(std::in_place, directory / "a", *server);
    ASSERT_TRUE(sign_in(*a, player_a));
    ASSERT_TRUE(close_the_openers(*a));
    ASSERT_TRUE(a->click("muteButton"));
    ASSERT_TRUE(a->click("SettingButton"));
    ASSERT_TRUE(a->wait_for_node("settingScreen", shown_now));
    ASSERT_TRUE(a->set(settings_window + "languageDropdown", 2)); // Korean
    ASSERT_TRUE(a->click("vibrationSwitch"));
    ASSERT_TRUE(a->click("cardFanningSwitch"));
    ASSERT_TRUE(a->set(settings_window + "BGM_Slider", 0.25));
    ASSERT_TRUE(a->set(settings_window + "SFX_Slider", 0.5));
    ASSERT_TRUE(a->click(settings_window + "CardOption/RightArrow"));
    ASSERT_TRUE(a->click(settings_window + "TableOption/LeftArrow"));
    // The other layout: the lobby loads again, horizontal.
    ASSERT_TRUE(a->click("HorizontalVerticalModeSwitch"));
    ASSERT_TRUE(a->wait_for_scene("H_Lobby")) << a->log_text();
    // The master volume changed on the new lobby's panel, left open as the program quits.
    ASSERT_TRUE(a->click("SettingButton"));
    ASSERT_TRUE(a->set(settings_window + "masterVolumeSlider", 0.75));
    ASSERT_EQ(a->stop(), 0) << a->log_text();

    const auto [keys, settings] = stored_settings(directory / "a" / "config");
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "GameSystemLanguage", "horizontalModeValue", "verticalModeValue", "isVibration",
                        "BGM_Volume", "SFX_Volume", "masterVolume", "usingCardFanning", "Card_UI_Type",
                        "Table_UI_Type", "isHorizontalMode", "isMute", "showKeyHints"}));
    EXPECT_EQ(settings.value("GameSystemLanguage", 0), 23);
    EXPECT_EQ(settings.value("isVibration", true), false);
    EXPECT_NEAR(settings.value("BGM_Volume", 0.0), 0.25, 1e-6);
    EXPECT_NEAR(settings.value("SFX_Volume", 0.0), 0.5, 1e-6);
    EXPECT_NEAR(settings.value("masterVolume", 0.0), 0.75, 1e-6);
    EXPECT_EQ(settings.value("usingCardFanning", true), false);
    EXPECT_EQ(settings.value("Card_UI_Type", 0), 1);
    EXPECT_EQ(settings.value("Table_UI_Type", 0), 1);
    EXPECT_EQ(settings.value("isHorizontalMode", false), true);
    EXPECT_EQ(settings.value("isMute", false), true);
    // Ours, a table setting this panel leaves alone.
    EXPECT_EQ(settings.value("showKeyHints", false), true);

    // Started again on the same folder: horizontal and Korean, and the panel shows every value.
    a.emplace(directory / "a", *server);
    ASSERT_TRUE(a->wait_for_scene("H_LogIn")) << a->log_text();
    ASSERT_TRUE(sign_in(*a, player_a, "H_Lobby"));
    ASSERT_TRUE(close_the_openers(*a));
    ASSERT_TRUE(a->click("SettingButton"));
    ASSERT_TRUE(a->wait_for_node("settingScreen", shown_now));
    EXPECT_EQ(a->state(settings_window + "Title").label, "설정");
    EXPECT_EQ(a->state(settings_window + "languageDropdown").value, 2);
    EXPECT_NE(a->state("vibrationSwitch").sprite.value_or("").find("Toggle_Off"), std::string::npos);
    EXPECT_NE(a->state("cardFanningSwitch").sprite.value_or("").find("Toggle_Off"), std::string::npos);
    EXPECT_NE(a->state("HorizontalVerticalModeSwitch").sprite.value_or("").find("Layout_H"),
              std::string::npos);
    EXPECT_NEAR(a->state(settings_window + "BGM_Slider").value.value_or(-1), 0.25, 1e-6);
    EXPECT_NEAR(a->state(settings_window + "SFX_Slider").value.value_or(-1), 0.5, 1e-6);
    EXPECT_NEAR(a->state(settings_window + "masterVolumeSlider").value.value_or(-1), 0.75, 1e-6);
    EXPECT_NE(a->state(settings_window + "CardOption/Show").sprite.value_or("").find("Color/S14"),
              std::string::npos);
    EXPECT_NE(a->state(settings_window + "TableOption/Show").sprite.value_or("").find("Table_1"),
              std::string::npos);
    ASSERT_EQ(a->stop(), 0) << a->log_text();
}

} // namespace
} // namespace holdem::test_support::lobby_e2e
