// A lost connection against the real server, made by the operator's socket-only close: a player
// whose socket goes on its own turn comes back within the turn and plays it; one that comes back
// after the seat grace is sent to the lobby with its stack back.

#include "common/protocol/event_names.h"
#include "tests/e2e_hand/e2e_fixture.h"
#include "tests/e2e_hand/members.h"

#include <algorithm>
#include <thread>

namespace holdem::e2e {
namespace {

namespace event = protocol::event;
using namespace std::chrono_literals;

// A slow table: a 13 s turn, which the reconnect below comes back well within.
const Table slow_table{"Beginner", 10'000, 500'000, false};

// Adds one helper to the common fixture: it answers the opening handshakes by hand instead of
// through a hand plan, so the test decides itself what happens once a seat is to act.
class ReconnectEndToEnd : public ServerTest {
protected:
    // Both players answer the hand's handshakes up to its first turn; the seat to act.
    static std::optional<int> deal(Players& players) {
        // Both players announce themselves before anyone waits for an event, so neither wait below
        // can stand in the way of the other player's Ready.
        for (auto& p : players) {
            p->send(event::PlayerList, {{"RoomID", p->room_id()}, {"Index", std::to_string(p->seat())}});
            p->send(event::Ready, {{"RoomID", p->room_id()},
                                   {"Name", p->account().name},
                                   {"Index", std::to_string(p->seat())},
                                   {"Participation", "Participation"}});
        }
        // Each pair is the event to wait for and the packet to answer it with. The answer of one
        // step is also the name awaited in the next: Set_Blind is sent after All_Ready, then
        // awaited before CardSetting is sent.
        const std::vector<std::pair<std::string, std::string>> steps = {
            {event::All_Ready, event::Set_Blind},
            {event::Set_Blind, event::CardSetting},
            {event::CardSetting, event::GameStart}};
        // Steps are the outer loop and players the inner one, so both have answered a step before
        // either waits for the next. Running one player through all steps first could leave it
        // waiting for an event that needs the other's answer.
        for (const auto& [heard, answer] : steps) {
            for (auto& p : players) {
                if (!p->await(heard))
                    return std::nullopt;
                std::vector<std::pair<std::string, std::string>> values = {
                    {"RoomID", p->room_id()}, {"Index", std::to_string(p->seat())}};
                // Only the GameStart answer names the account; it goes in second place, which
                // makes the order RoomID, AccountID, Index.
                if (answer == event::GameStart)
                    values.insert(values.begin() + 1, {"AccountID", p->account_id()});
                p->send(answer, values);
            }
        }
        // The result stays empty if neither player hears GameStart. When both do, the seat from
        // the last one read is returned.
        std::optional<int> to_act;
        for (auto& p : players)
            if (const auto start = p->await(event::GameStart))
                to_act = seat_number(*start, "Index");
        return to_act;
    }
};

TEST_F(ReconnectEndToEnd, ASocketLostOnItsOwnTurnComesBackWithinItAndPlaysTheTurn) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    Players players;
    for (std::size_t a = 0; a < 2; ++a) {
        players.push_back(enter(*server, seed_accounts()[a]));
        ASSERT_TRUE(players.back());
    }
    ASSERT_TRUE(seat_all(players, slow_table, {500'000, 500'000}));
    const auto to_act = deal(players);
    ASSERT_TRUE(to_act) << server->log_text();
    // The value from deal() is a seat number, not an index into players, so it is matched against
    // seat(). With two players, whoever does not hold that seat is the other one.
    auto& actor = players[0]->seat() == *to_act ? players[0] : players[1];
    auto& other = players[0]->seat() == *to_act ? players[1] : players[0];

    ASSERT_EQ(server->admin("close-socket " + actor->account().email), "ok socket closed");
    // Forgetting has to come after the close and before the reconnect: otherwise a RoomSetting
    // received on first sitting down could pass for the one sent again.
    actor->forget_received();
    ASSERT_EQ(actor->reconnect(server->realtime_port), std::nullopt) << server->log_text();
    const auto& resync = actor->received();
    const auto snapshot = std::find_if(resync.begin(), resync.end(),
                                       [](const Received& e) { return e.name == event::RoomSetting; });
    ASSERT_NE(snapshot, resync.end()) << "the table is sent again before the answer";
    // The fallback values here are chosen to fail: a missing Timer_State reads as false, and a
    // missing Timer_Time as -1, which the lower bound of 0 rejects.
    EXPECT_EQ(snapshot->payload.value("Timer_State", false), true);
    EXPECT_EQ(seat_number(snapshot->payload, "StartIndex"), *to_act);
    const double elapsed = snapshot->payload.value("Timer_Time", -1.0);
    EXPECT_GE(elapsed, 0.0);
    EXPECT_LT(elapsed, 130.0) << "tenths of a second of the 13 s turn";
    EXPECT_TRUE(snapshot->payload.contains("LCard")) << "its cards again";

    // Heads-up the dealer acts first before the flop: it completes the small blind.
    actor->send(event::Betting, {{"RoomID", actor->room_id()},
                                 {"Money", "0"},
                                 {"AccountID", actor->account_id()},
                                 {"Index", std::to_string(actor->seat())},
                                 {"BettingType", "CALL"},
                                 {"BettingMoney", "10000"}});
    // The call is checked on the other player's connection, so it must have reached the table and
    // not just the sender.
    const auto call = other->await(event::Betting);
    ASSERT_TRUE(call) << server->log_text();
    EXPECT_EQ(seat_number(*call, "PlayerIndex"), *to_act) << "its own call, not a fold";
    EXPECT_EQ(text(*call, "playerbet"), "CALL");
    // Nothing was forgotten for this player, so the search also covers the time in which the actor
    // had no socket.
    for (const Received& e : other->received())
        EXPECT_FALSE(e.name == event::ACTION && seat_number(e.payload, "Index") == *to_act)
            << e.payload.dump();
    EXPECT_TRUE(actor->errors().empty()) << actor->errors().front();

    // Both leave before the accounts are read, since chips still on the table are in neither of
    // them.
    for (auto& p : players)
        p->exit_room();
    // The sum is compared and not each account, because the blinds and the call may have changed
    // hands. A player whose money is not answered counts as 0, which makes the comparison fail.
    Chips total = 0;
    for (auto& p : players)
        total += p->money().value_or(0);
    EXPECT_EQ(total, seed_accounts()[0].money + seed_accounts()[1].money) << "every chip is back";
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

TEST_F(ReconnectEndToEnd, AReConnectAfterTheSeatGraceGoesToTheLobbyWithTheStackBack) {
    // Built directly because this test needs its own seat grace. Without bots and standing rooms,
    // the player's own room is the only one expected, so an empty room list can stand for the seat
    // being gone.
    ServerProcess server(directory, seed_file,
                         {"--bots", "0", "--standing-rooms", "none", "--seat-grace", "500"});
    ASSERT_TRUE(server.listening()) << server.log_text();
    auto player = enter(server, seed_accounts()[0]);
    ASSERT_TRUE(player);
    ASSERT_EQ(player->join(slow_table, 700'000), std::nullopt);

    ASSERT_EQ(server.admin("close-socket " + player->account().email), "ok socket closed");
    // The seat goes once the grace has passed; its room, opened for it, goes with it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Asks every 50 ms for up to 20 s. Running out of time is not reported here but by the
    // assertion that follows, which asks once more.
    while (server.admin("rooms") != "ok no rooms" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_EQ(server.admin("rooms"), "ok no rooms") << server.log_text();

    player->forget_received();
    ASSERT_EQ(player->reconnect(server.realtime_port), std::nullopt) << server.log_text();
    // Pings are dropped so that the exact comparison below does not depend on whether one happened
    // to arrive.
    std::vector<std::string> names;
    for (const Received& e : player->received())
        if (e.name != event::Ping)
            names.push_back(e.name);
    // Compares the whole list, so the order counts and one further event, such as a table
    // snapshot, would fail it.
    EXPECT_EQ(names, (std::vector<std::string>{event::GoLobby, event::Re_Connect}));
    // The player took 700'000 to the table and played no hand, so the account must show its full
    // seeded amount again.
    EXPECT_EQ(player->money(), seed_accounts()[0].money) << "the stack is back in the account";
    EXPECT_EQ(server.stop(), 0) << server.log_text();
}

} // namespace
} // namespace holdem::e2e
