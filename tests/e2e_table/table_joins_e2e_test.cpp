// A real client core comes to tables the test's own protocol-level players hold: mid-hand, where
// the snapshot must restore the hand as the server has it, and at a full table, which it watches.
#include "client/core/util/money_text.h"
#include "tests/e2e_hand/members.h"
#include "tests/e2e_hand/table_player.h"
#include "tests/e2e_lobby/lobby_e2e.h"
#include "tests/support/scripted/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <thread>

namespace holdem::test_support {
namespace {

using e2e::Account;
using e2e::HandPlan;
using e2e::TablePlayer;
using lobby_e2e::listed;
using lobby_e2e::open_holdem_panel;
using lobby_e2e::place_of;
using lobby_e2e::slot_name;

namespace fs = std::filesystem;

constexpr std::uint64_t joins_deck_seed = 2207;
constexpr int table_size = 6;
using Clock = std::chrono::steady_clock;
constexpr double slow_betting_time = 13.0;
constexpr double ring_early = 0.2; // the ring is full that much before the turn ends
// How far the shown turn may stand from the server's. A sanitized client on a loaded machine runs
// frames of a few hundred milliseconds.
#if defined(__SANITIZE_THREAD__)
constexpr double turn_tolerance = 0.5;
#else
constexpr double turn_tolerance = 0.2;
#endif
// A slow table: its turns run 13 s, time enough for a joiner to come in during one.
const e2e::Table free_table{"Free", 2'000, 100'000, false};
constexpr std::chrono::seconds play_limit{40};

const std::vector<Account>& table_accounts() {
    static const std::vector<Account> accounts = {
        {"north@e2e.test", "north passes", "North", 1'000'000},
        {"east@e2e.test", "east passes", "East", 1'000'000},
        {"south@e2e.test", "south passes", "South", 1'000'000},
        {"west@e2e.test", "west passes", "West", 1'000'000},
        {"fifth@e2e.test", "fifth passes", "Fifth", 1'000'000},
        {"sixth@e2e.test", "sixth passes", "Sixth", 1'000'000},
    };
    return accounts;
}

struct TableJoinE2e : ::testing::Test {
    fs::path directory = fs::temp_directory_path() / ("holdem_e2e_table_joins_" + std::to_string(getpid()));
    std::unique_ptr<ServerProcess> server;
    std::vector<std::unique_ptr<TablePlayer>> players;

    void SetUp() override {
        fs::remove_all(directory);
        fs::create_directories(directory / "server");
        Json seed = Json::array({{{"email", player_a.email},
                                  {"password", player_a.password},
                                  {"player_name", player_a.name},
                                  {"character", 1},
                                  {"money", 50'000'000}}});
        for (const Account& account : table_accounts())
            seed.push_back({{"email", account.email},
                            {"password", account.password},
                            {"player_name", account.name},
                            {"money", account.money}});
        std::ofstream(directory / "seed.json") << seed.dump();
        std::vector<std::string> args = test_deck_arguments(joins_deck_seed);
        for (const char* arg : {"--bots", "0", "--standing-rooms", "none"})
            args.emplace_back(arg);
        server =
            std::make_unique<ServerProcess>(directory / "server", directory / "seed.json", std::move(args));
        ASSERT_TRUE(server->listening()) << server->log_text();
    }
    void TearDown() override {
        players.clear();
        server.reset();
        fs::remove_all(directory);
    }

    // The first `count` accounts, signed in and seated at one table.
    ::testing::AssertionResult seat_players(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            players.push_back(std::make_unique<TablePlayer>(table_accounts()[i]));
            if (const auto refused = players.back()->enter(server->web_port, server->realtime_port))
                return ::testing::AssertionFailure() << table_accounts()[i].name << ": " << *refused;
            if (const auto refused = players.back()->join(free_table, 100'000))
                return ::testing::AssertionFailure() << table_accounts()[i].name << ": " << *refused;
            if (players.back()->room_id() != players.front()->room_id())
                return ::testing::AssertionFailure() << table_accounts()[i].name << " sat at another table";
        }
        return ::testing::AssertionSuccess();
    }

    // Each player plays the plan on a thread of its own.
    void play_all(HandPlan plan) {
        std::vector<std::thread> threads;
        for (auto& player : players)
            threads.emplace_back([&] { player->play({plan}, play_limit); });
        for (auto& thread : threads)
            thread.join();
    }
};

// Joins the named room from the room list as a player does: its slot, the room's buy-in, confirm.
::testing::AssertionResult ask_to_join(HeadlessClient& client, const std::string& room) {
    if (!open_holdem_panel(client))
        return ::testing::AssertionFailure() << "no room list\n" << client.log_text();
    int place = -1;
    if (!client.wait_until([&] {
            place = place_of(listed(client), room);
            return place >= 0;
        }))
        return ::testing::AssertionFailure() << "room " << room << " not listed\n" << client.log_text();
    if (!client.click(slot_name(place)) || !client.click(slot_name(place)) ||
        !client.wait_for_node("Canvas/enterPanel/RoomInfoPanel", [](const NodeState& s) { return s.active; }))
        return ::testing::AssertionFailure() << "no room info\n" << client.log_text();
    if (!client.click("RoomInfoBuyIn") ||
        !client.wait_for_node("BuyInPanel", [](const NodeState& s) { return s.active; }) ||
        !client.click("ConfirmBuyIn"))
        return ::testing::AssertionFailure() << "no buy-in panel\n" << client.log_text();
    return ::testing::AssertionSuccess();
}

// The opponent view a server seat shows in, for the seated local player.
int view_of(int seat, int own) {
    return seat > own ? seat - own - 1 : seat + table_size - own - 1;
}

std::string seat_part(int view, const std::string& part) {
    return "otherPlayer_" + std::to_string(view) + "/" + part;
}

std::string card_of(const NodeState& card) {
    return fs::path(card.sprite.value_or("")).stem().string();
}

TEST_F(TableJoinE2e, AClientJoiningMidHandRestoresTheStreetBoardBetsPotButtonAndRunningTurn) {
    HeadlessClient client(directory / "client", *server, Recorded::Yes);
    ASSERT_TRUE(sign_in(client, player_a));
    ASSERT_TRUE(seat_players(3));
    const std::string room = players.front()->room_id();
    // They play to the flop's first bet and stop there: the next seat's turn runs unanswered.
    play_all(HandPlan::StopAtTheFlopBet);
    for (const auto& player : players)
        ASSERT_TRUE(player->errors().empty()) << player->account().name << ": " << player->errors().front();
    const auto& bet = players.front()->received().back();
    ASSERT_EQ(bet.name, "Betting") << bet.payload.dump();
    const int turn_seat = e2e::seat_number(bet.payload, "Index");

    ASSERT_TRUE(ask_to_join(client, room));
    // The seat is known once the table opens (the lobby names the room it asks for before).
    ASSERT_TRUE(client.wait_for_scene("V_Player_Match_6")) << client.log_text();
    const int own = client.data().value("Room_Index", -1);
    ASSERT_GE(own, 0);
    ASSERT_NE(own, turn_seat);
    // Asked as fast as the client answers, so that the snapshot's arrival lies between two asks.
    const std::string ring = seat_part(view_of(turn_seat, own), "timerImage");
    NodeState first_ring;
    Clock::time_point asked_before = Clock::now();
    Clock::time_point seen = asked_before;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (Clock::time_point asked = Clock::now(); asked < deadline; asked = Clock::now()) {
        first_ring = client.state(ring);
        seen = Clock::now();
        if (first_ring.active && first_ring.fill.value_or(0) > 0)
            break;
        asked_before = asked;
    }
    std::array<NodeState, 5> board;
    for (std::size_t k = 0; k < board.size(); ++k)
        board[k] = client.state("communityCard_" + std::to_string(k));
    const NodeState pot = client.state("POTTableMoneyUI");
    const NodeState button = client.state("dealerChip");
    std::map<int, NodeState> bets;
    for (int seat = 0; seat < table_size; ++seat)
        if (seat != own)
            bets[seat] = client.state(seat_part(view_of(seat, own), "tableMoney"));
    std::map<int, NodeState> points;
    for (int point = 0; point < table_size + 2; ++point)
        points[point] = client.state("dealerChipPoints_" + std::to_string(point));
    const Json data = client.data();
    const NodeState later_ring = client.state(ring);
    const double later = std::chrono::duration<double>(Clock::now() - seen).count();
    ASSERT_EQ(client.stop(), 0);

    std::string error;
    const auto recording = load_recording(client.recording_file(), error);
    ASSERT_TRUE(recording) << error;
    const RecordedStep* snapshot_step = first_server_event(*recording, "RoomSetting");
    ASSERT_NE(snapshot_step, nullptr);
    const Json& snapshot = snapshot_step->payload;
    ASSERT_EQ(json_int(snapshot, "StartIndex"), turn_seat) << "the turn moved on before the join\n"
                                                           << snapshot.dump();
    ASSERT_TRUE(json_bool(snapshot, "Timer_State")) << snapshot.dump();

    // Street and board.
    EXPECT_EQ(data.value("Room_State", ""), "Flop");
    const Json& cards = json_member(snapshot, "CommunityCard");
    ASSERT_GE(cards.size(), 3u) << snapshot.dump();
    for (std::size_t k = 0; k < board.size(); ++k) {
        EXPECT_EQ(board[k].active, k < 3) << k;
        if (k < 3) {
            EXPECT_EQ(card_of(board[k]), json_text(cards[k])) << k;
        }
    }
    // What each seat has put in on this street, and the pot.
    int betting_seats = 0;
    for (const auto& [seat, amount] : json_member(snapshot, "UserBettingMoney").items()) {
        const int number = std::stoi(seat);
        if (json_long(amount) == 0 || number == own)
            continue;
        ++betting_seats;
        EXPECT_TRUE(bets[number].active) << "seat " << seat;
        EXPECT_EQ(bets[number].label.value_or(""), core::N0(json_long(amount))) << "seat " << seat;
    }
    EXPECT_GE(betting_seats, 1) << "the flop's bet";
    EXPECT_EQ(pot.label.value_or(""), core::N0(json_long(snapshot, "TotalMoney")));
    // The button where the dealer's seat puts it.
    const int dealer = json_int(json_member(snapshot, "RoomBlind"), "DB");
    ASSERT_GE(dealer, 0) << snapshot.dump();
    const NodeState& point = points[dealer == own ? 0 : view_of(dealer, own) + 1];
    EXPECT_NEAR(button.x, point.x, 0.5);
    EXPECT_NEAR(button.y, point.y, 0.5);

    // The running turn resumes where the server's clock stands: the ring shows the snapshot's
    // elapsed time plus at most the time from the ask before it arrived to the one that saw it.
    const double full_at = slow_betting_time - ring_early;
    const double shown = first_ring.fill.value_or(0) * full_at;
    const double sent = json_double(snapshot, "Timer_Time") * 0.1;
    const double window = std::chrono::duration<double>(seen - asked_before).count();
    EXPECT_GE(shown, sent - turn_tolerance) << "fill " << first_ring.fill.value_or(0);
    EXPECT_LE(shown, sent + window + turn_tolerance)
        << "fill " << first_ring.fill.value_or(0) << ", asks " << window << " s apart";
    // And runs on in real time.
    const double later_shown = later_ring.fill.value_or(0) * full_at;
    EXPECT_GT(later_shown, shown);
    EXPECT_LE(later_shown, shown + later + turn_tolerance);
}

TEST_F(TableJoinE2e, AClientAskingForAFullTableWatchesEverySeatAsAnOpponentAndSeesNoHoleCards) {
    HeadlessClient client(directory / "client", *server, Recorded::Yes);
    ASSERT_TRUE(sign_in(client, player_a));
    ASSERT_TRUE(seat_players(table_size));
    const std::string room = players.front()->room_id();

    ASSERT_TRUE(ask_to_join(client, room));
    ASSERT_TRUE(client.wait_for_scene("V_Player_Match_6")) << client.log_text();
    ASSERT_TRUE(client.wait_until([&] { return client.data().value("ParticipationType", "") == "Watching"; }))
        << client.data().dump();
    // Every seat shows its player's name in the view of its own number.
    for (int seat = 0; seat < table_size; ++seat)
        EXPECT_TRUE(client.wait_for_node(
            "otherPlayer_" + std::to_string(seat) + "/nameLabel",
            [&](const NodeState& s) { return s.active && s.label == table_accounts()[seat].name; }))
            << "seat " << seat << "\n"
            << client.log_text();
    const Json data = client.data();
    EXPECT_EQ(data.value("Room_Index", -1), table_size);
    EXPECT_EQ(data.value("User_InGameChips", -1LL), 0);

    // The six play a hand while it watches.
    play_all(HandPlan::FoldToARaise);
    for (const auto& player : players)
        ASSERT_TRUE(player->errors().empty()) << player->account().name << ": " << player->errors().front();
    EXPECT_FALSE(client.state("player").active) << "no local seat";
    for (int view = 0; view < table_size; ++view)
        for (int card = 0; card < 2; ++card) {
            const NodeState hole =
                client.state("otherPlayer_" + std::to_string(view) + "/handCard_" + std::to_string(card));
            EXPECT_TRUE(!hole.active || card_of(hole) == "CardBack" || card_of(hole).empty())
                << "view " << view << " shows " << hole.sprite.value_or("");
        }
    for (int card = 0; card < 2; ++card)
        EXPECT_FALSE(client.state("player/handCard_" + std::to_string(card)).active);
    ASSERT_EQ(client.stop(), 0);

    std::string error;
    const auto recording = load_recording(client.recording_file(), error);
    ASSERT_TRUE(recording) << error;
    for (const RecordedStep& step : recording->steps) {
        if (step.kind != StepKind::ServerSends)
            continue;
        EXPECT_FALSE(step.payload.contains("LCard") || step.payload.contains("RCard"))
            << step.name << " " << step.payload.dump();
    }
    const RecordedStep* snapshot = first_server_event(*recording, "RoomSetting");
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(json_text(json_member(snapshot->payload, "UserState"), std::to_string(table_size)), "Idle");
}

} // namespace
} // namespace holdem::test_support
