// A real client core joins tables of the real server with bots (a test deck deals) and follows
// the hand from the player list to the first turn.
#include "tests/e2e_lobby/lobby_e2e.h"
#include "tests/support/scripted/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace holdem::test_support {
namespace {

using lobby_e2e::listed;
using lobby_e2e::ListedRoom;
using lobby_e2e::open_holdem_panel;
using lobby_e2e::slot_name;

namespace fs = std::filesystem;

constexpr std::uint64_t deck_seed = 1606;

struct TableE2e : ::testing::Test {
    fs::path directory = fs::temp_directory_path() / ("holdem_e2e_table_" + std::to_string(getpid()));
    std::unique_ptr<ServerProcess> server;

    void SetUp() override {
        fs::remove_all(directory);
        fs::create_directories(directory / "server");
        std::vector<std::string> args = test_deck_arguments(deck_seed);
        for (const char* arg : {"--bots", "3", "--bot-think", "100", "--hand-pause", "500"})
            args.emplace_back(arg);
        server = std::make_unique<ServerProcess>(directory / "server", HOLDEM_SEED_FILE, std::move(args));
        ASSERT_TRUE(server->listening()) << server->log_text();
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(directory);
    }
};

// The client's own table packets of a recording, in order.
std::vector<std::string> table_packets(const Recording& recording) {
    const std::vector<std::string> table{"PlayerList", "Ready", "Set Blind", "CardSetting", "GameStart"};
    std::vector<std::string> sent;
    for (const RecordedStep& step : recording.steps)
        if (step.kind == StepKind::ClientEmits &&
            std::find(table.begin(), table.end(), step.name) != table.end())
            sent.push_back(step.name);
    return sent;
}

// The table's part of a recording, one step a line, for failure messages.
std::string table_story(const Recording& recording) {
    std::string story;
    bool at_table = false;
    for (const RecordedStep& step : recording.steps) {
        at_table = at_table || step.name == "PlayerList";
        if (!at_table || step.kind == StepKind::WebCall || step.name == "Ping" || step.name == "Pong")
            continue;
        story += (step.kind == StepKind::ClientEmits ? "-> " : "<- ") + step.name + " " +
                 step.payload.dump() + "\n";
    }
    return story;
}

::testing::AssertionResult join_six_seat_table(HeadlessClient& client) {
    if (!open_holdem_panel(client))
        return ::testing::AssertionFailure() << "no room list\n" << client.log_text();
    if (!client.click("ListModeButton") ||
        !client.wait_for_node("BuyInListPanel", [](const NodeState& s) { return s.active; }))
        return ::testing::AssertionFailure() << "no buy-in list\n" << client.log_text();
    if (!client.click("Beginner") || !client.click("Beginner") ||
        !client.wait_for_node("BuyInPanel", [](const NodeState& s) { return s.active; }))
        return ::testing::AssertionFailure() << "no buy-in panel\n" << client.log_text();
    if (!client.click("ConfirmBuyIn") || !client.wait_for_scene("V_Player_Match_6"))
        return ::testing::AssertionFailure() << "no table\n" << client.log_text();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult join_nine_seat_table(HeadlessClient& client) {
    if (!open_holdem_panel(client) || !client.click("RoomMemberFilterButton_2"))
        return ::testing::AssertionFailure() << "no room list\n" << client.log_text();
    if (!client.wait_until([&] {
            const auto rooms = listed(client);
            return !rooms.empty() &&
                   std::all_of(rooms.begin(), rooms.end(), [](const ListedRoom& r) { return r.nine; });
        }))
        return ::testing::AssertionFailure() << "no nine-seat rooms\n" << client.log_text();
    if (!client.click(slot_name(0)) || !client.click(slot_name(0)) ||
        !client.wait_for_node("Canvas/enterPanel/RoomInfoPanel", [](const NodeState& s) { return s.active; }))
        return ::testing::AssertionFailure() << "no room info\n" << client.log_text();
    if (!client.click("RoomInfoBuyIn") ||
        !client.wait_for_node("BuyInPanel", [](const NodeState& s) { return s.active; }) ||
        !client.click("ConfirmBuyIn") || !client.wait_for_scene("V_Player_Match_9"))
        return ::testing::AssertionFailure() << "no table\n" << client.log_text();
    return ::testing::AssertionSuccess();
}

// The table part of a recording, from the client's first "PlayerList" to the server's first
// "GameStart": what a table screen replays through the scripted server.
Json hand_start_steps(const fs::path& file) {
    std::ifstream in(file);
    const Json document = Json::parse(in, nullptr, false);
    Json steps = Json::array();
    bool at_table = false;
    for (const Json& step : json_member(document, "steps")) {
        at_table = at_table || json_text(step, "client") == "PlayerList";
        if (!at_table || step.contains("web") || step.contains("connect") ||
            json_text(step, "server") == "Ping" || json_text(step, "client") == "Pong")
            continue;
        steps.push_back(step);
        if (json_text(step, "server") == "GameStart")
            break;
    }
    return Json{{"steps", steps}};
}

struct Size {
    int seats;
    ::testing::AssertionResult (*join)(HeadlessClient&);
};

struct HandStartE2e : TableE2e, ::testing::WithParamInterface<Size> {};

// Joins a table of the size with bots and follows the first hand the player is dealt into to its
// first turn. With HOLDEM_TABLE_RECORDING_OUT=FOLDER set, the hand start as the server played it
// is written there (hand_start_<seats>.json) for the scripted replays of tests/table_screen/.
TEST_P(HandStartE2e, TheJoinerIsDealtInAndReachesTheFirstTurn) {
    const int seats = GetParam().seats;
    HeadlessClient a(directory / "a", *server, Recorded::Yes);
    ASSERT_TRUE(sign_in(a, player_a));
    ASSERT_TRUE(GetParam().join(a));
    ASSERT_TRUE(a.wait_until([&] { return a.data().value("Room_State", "") == "Pre_Flop"; },
                             std::chrono::seconds(60)))
        << a.data().dump() << "\n"
        << a.log_text();
    // A first run squeezes its cards: the overlay is open over them.
    const bool squeezing = a.wait_for_node("dragCanvas", [](const NodeState& s) { return s.active; });
    const Json data = a.data();
    EXPECT_GE(data.value("Room_CurMember", 0), 2) << data.dump();
    EXPECT_EQ(data.value("ParticipationType", ""), "Participation");
    ASSERT_EQ(a.stop(), 0);

    std::string error;
    const auto recording = load_recording(a.recording_file(), error);
    ASSERT_TRUE(recording) << error;
    EXPECT_TRUE(squeezing) << table_story(*recording);
    const auto sent = table_packets(*recording);
    // Asked once each, in order, up to the first turn.
    EXPECT_EQ(sent,
              (std::vector<std::string>{"PlayerList", "Ready", "Set Blind", "CardSetting", "GameStart"}))
        << table_story(*recording);
    // Its own cards only, and the server's seating: the seat it sits in, the stacks it holds.
    const RecordedStep* deal = first_server_event(*recording, "CardSetting");
    ASSERT_NE(deal, nullptr);
    EXPECT_TRUE(deal->payload.value("IsPlay", false));
    EXPECT_TRUE(deal->payload.contains("LCard"));
    EXPECT_EQ(deal->payload.size(), 4u) << deal->payload.dump();
    const RecordedStep* blinds = first_server_event(*recording, "Set Blind");
    ASSERT_NE(blinds, nullptr);
    EXPECT_TRUE(blinds->payload.at("UserMoney").contains(std::to_string(data.value("Room_Index", -1))))
        << blinds->payload.dump();
    EXPECT_EQ(data.value("Room_Blind", 0LL), blinds->payload.value("BlindMoney", -1LL));

    if (const char* out = std::getenv("HOLDEM_TABLE_RECORDING_OUT")) {
        std::ofstream file(fs::path(out) / ("hand_start_" + std::to_string(seats) + ".json"));
        file << hand_start_steps(a.recording_file()).dump(1) << '\n';
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HandStartE2e,
                         ::testing::Values(Size{6, join_six_seat_table}, Size{9, join_nine_seat_table}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.seats) + "Seats";
                         });

// The server's events that end a hand: the showdown, the fold-win, the run-out's street end and
// the lone player's "DisConnect".
bool ends_hand(const RecordedStep& step) {
    if (step.kind != StepKind::ServerSends)
        return false;
    return step.name == "GameEnd" || step.name == "FoldEnd" ||
           ((step.name == "RoundEnd" || step.name == "DisConnect") && step.payload.contains("WinnerIndex"));
}

// The table part of a recording up to the end of the first hand, without the web calls (the
// watchdog's checks come at times of their own).
Json whole_hand_steps(const fs::path& file) {
    std::ifstream in(file);
    const Json document = Json::parse(in, nullptr, false);
    std::string error;
    const auto recording = load_recording(file, error);
    Json steps = Json::array();
    bool at_table = false;
    std::size_t k = 0;
    for (const Json& step : json_member(document, "steps")) {
        const RecordedStep& parsed = recording->steps[k++];
        at_table = at_table || json_text(step, "client") == "PlayerList";
        if (!at_table || step.contains("web") || step.contains("connect") ||
            json_text(step, "server") == "Ping" || json_text(step, "client") == "Pong")
            continue;
        steps.push_back(step);
        if (ends_hand(parsed))
            break;
    }
    return Json{{"steps", steps}};
}

// The joiner folds its first turn; the bots play the hand to its end, and the client ends it as
// the server settled it. With HOLDEM_TABLE_RECORDING_OUT=FOLDER set, the table part up to the
// hand's end is written there (hand_<seats>.json) for the scripted replay of tests/table_screen/.
struct WholeHandE2e : TableE2e, ::testing::WithParamInterface<Size> {};

TEST_P(WholeHandE2e, TheJoinerFoldsAndTheHandEndsAsTheServerSettledIt) {
    const int seats = GetParam().seats;
    HeadlessClient a(directory / "a", *server, Recorded::Yes);
    ASSERT_TRUE(sign_in(a, player_a));
    ASSERT_TRUE(GetParam().join(a));
    ASSERT_TRUE(a.wait_for_node(
        "actionButton_0", [](const NodeState& s) { return s.interactable.value_or(false); },
        std::chrono::seconds(60)))
        << a.log_text();
    ASSERT_TRUE(a.click("actionButton_0")) << a.log_text();
    // The reset for the next hand.
    ASSERT_TRUE(
        a.wait_until([&] { return a.data().value("Room_State", "") == "Start"; }, std::chrono::seconds(60)))
        << a.data().dump() << "\n"
        << a.log_text();
    const Json data = a.data();
    ASSERT_EQ(a.stop(), 0);

    std::string error;
    const auto recording = load_recording(a.recording_file(), error);
    ASSERT_TRUE(recording) << error;
    const RecordedStep* end = nullptr;
    for (const RecordedStep& step : recording->steps)
        if (!end && ends_hand(step))
            end = &step;
    ASSERT_NE(end, nullptr) << table_story(*recording);
    const Json& stacks = json_member(end->payload, "PlayersAllMoney");
    EXPECT_EQ(data.value("User_InGameChips", -1LL),
              json_long(stacks, std::to_string(data.value("Room_Index", -1))))
        << end->payload.dump();

    if (const char* out = std::getenv("HOLDEM_TABLE_RECORDING_OUT")) {
        std::ofstream file(fs::path(out) / ("hand_" + std::to_string(seats) + ".json"));
        file << whole_hand_steps(a.recording_file()).dump(1) << '\n';
    }
}

// The joiner checks or calls every turn: its own street ends answer the server, and the hand
// ends with its stack as the server settled it.
TEST_F(TableE2e, TheJoinerCallsDownAndTheHandEndsAsTheServerSettledIt) {
    HeadlessClient a(directory / "a", *server, Recorded::Yes);
    ASSERT_TRUE(sign_in(a, player_a));
    ASSERT_TRUE(join_six_seat_table(a));
    ASSERT_TRUE(a.wait_until([&] { return a.data().value("Room_State", "") == "Pre_Flop"; },
                             std::chrono::seconds(60)))
        << a.log_text();
    int calls = 0;
    ASSERT_TRUE(a.wait_until(
        [&] {
            if (a.state("actionButton_1").interactable.value_or(false) && a.click("actionButton_1"))
                ++calls;
            return a.data().value("Room_State", "") == "Start";
        },
        std::chrono::seconds(90)))
        << a.data().dump() << "\n"
        << a.log_text();
    const Json data = a.data();
    ASSERT_EQ(a.stop(), 0);
    EXPECT_GE(calls, 1);

    std::string error;
    const auto recording = load_recording(a.recording_file(), error);
    ASSERT_TRUE(recording) << error;
    const RecordedStep* end = nullptr;
    for (const RecordedStep& step : recording->steps)
        if (!end && ends_hand(step))
            end = &step;
    ASSERT_NE(end, nullptr) << table_story(*recording);
    EXPECT_EQ(data.value("User_InGameChips", -1LL), json_long(json_member(end->payload, "PlayersAllMoney"),
                                                              std::to_string(data.value("Room_Index", -1))))
        << table_story(*recording);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeHandE2e,
                         ::testing::Values(Size{6, join_six_seat_table}, Size{9, join_nine_seat_table}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.seats) + "Seats";
                         });

} // namespace
} // namespace holdem::test_support
