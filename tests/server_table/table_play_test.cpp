/*
 * Drives a table through its clients' packets and checks the events and chips that come out, from
 * the deal's handshakes over streets, all-ins and showdowns to clocks, lost sockets, watchers and
 * rebuys. Typically a test seats its players, calls start_hand(), acts through send() and reads
 * the result with host.last() or from the events after a marked index. Time stands still until a
 * test moves host.clock, and a turn's limit is noticed only when table.advance() is called.
 * Expected amounts follow from stacks of 100,000 and blinds of 1,000 and 2,000, not from the cards
 * that the seeded shuffle deals.
 */
#include "eval/showdown.h"
#include "tests/server_table/table_fixture.h"

#include <gtest/gtest.h>

namespace holdem::server::table {
namespace {

using namespace engine;

using namespace std::chrono_literals;
using testing::betting;
using testing::FakeRoomHost;
using testing::packet;
using testing::SentEvent;
using testing::TableFixture;

// Two players with 100,000 each, on the fixture's default settings. In the first hand seat 0 is
// the dealer, posts the small blind and acts first before the flop; seat 1 has the big blind and
// acts first from the flop on.
class HeadsUp : public TableFixture {
protected:
    void SetUp() override {
        seats = {0, 1};
        seat(0);
        seat(1);
    }
};

TEST_F(HeadsUp, HandStartsWithTheHandshakesInOrderAndDealsOnlyOwnCards) {
    const std::size_t from = host.events.size();
    send(0, "Ready");
    send(1, "Ready");
    // The last "Ready" brings "All Ready" and nothing else; the blinds wait for the next
    // handshake.
    ASSERT_EQ(host.names_since(from), std::vector<std::string>{"All Ready"});
    send(0, "Set Blind");
    EXPECT_EQ(host.last("Set Blind"), nullptr) << "waits for every dealt-in client";
    send(1, "Set Blind");
    const SentEvent* blind = host.last("Set Blind");
    ASSERT_TRUE(blind);
    EXPECT_EQ(blind->payload["Dealer"], 0);
    EXPECT_EQ(blind->payload["SBlind"], 0);
    EXPECT_EQ(blind->payload["BBlind"], 1);
    EXPECT_EQ(blind->payload["BlindMoney"], 2000);
    // The blinds are already off the stacks: 100,000 - 1,000 and 100,000 - 2,000.
    EXPECT_EQ(blind->payload["UserMoney"]["0"], 99000);
    EXPECT_EQ(blind->payload["UserMoney"]["1"], 98000);

    // Unlike "Set Blind", this handshake is answered seat by seat: seat 0 gets its cards before
    // seat 1 has asked.
    send(0, "CardSetting");
    const SentEvent* deal = host.last("CardSetting");
    ASSERT_EQ(deal->to, SentEvent::To::Seat);
    EXPECT_EQ(deal->seat, 0);
    EXPECT_EQ(deal->payload["IsPlay"], true);
    const auto hole = *table.hand()->hole_cards(0);
    EXPECT_EQ(deal->payload["LCard"], hole[0].server_name());
    EXPECT_EQ(deal->payload["RCard"], hole[1].server_name());
    EXPECT_EQ(deal->payload["List"], (Json::array({1, 0})));
    // The quote after the name lets the search match only a JSON text that ends in the card's
    // name, not a longer one that merely contains it.
    for (const SentEvent& e : host.received_by(1))
        EXPECT_EQ(e.payload.dump().find(hole[0].server_name() + "\""), std::string::npos) << e.name;

    send(0, "GameStart");
    send(1, "GameStart");
    const SentEvent* start = host.last("GameStart");
    ASSERT_TRUE(start);
    // PlayerIndex is -99 when no action is being told and the event only opens a turn, here that
    // of seat 0. The bet to match is the big blind's 2,000, and the table holds 1,000 + 2,000 =
    // 3,000.
    EXPECT_EQ(start->payload["PlayerIndex"], -99);
    EXPECT_EQ(start->payload["user_betchip"], 2000);
    EXPECT_EQ(start->payload["TopMoney"], 2000);
    EXPECT_EQ(start->payload["Index"], 0);
    EXPECT_EQ(start->payload["TableChip"], 3000);
    EXPECT_EQ(host.received_by(0, "RankView").size(), 1u);
    EXPECT_EQ(host.received_by(1, "RankView").size(), 1u);
}

TEST_F(HeadsUp, StreetsCarryTheCardsTheClientOpensAndTheRiverEndsInGameEnd) {
    start_hand();
    send(0, "Betting", betting("CALL", 2000));
    const SentEvent* bet = host.last("Betting");
    ASSERT_TRUE(bet);
    EXPECT_EQ(bet->payload["playerbet"], "CALL");
    EXPECT_EQ(bet->payload["PlayerIndex"], 0);
    // user_betchip is the seat's whole bet: the call adds 1,000 to the small blind's 1,000, and
    // 98,000 stays behind. The turn then goes to the big blind, who has not acted yet.
    EXPECT_EQ(bet->payload["user_betchip"], 2000);
    EXPECT_EQ(bet->payload["PlayerChip"], 98000);
    EXPECT_EQ(bet->payload["Index"], 1);

    struct StreetCase {
        const char* round_state;
        std::size_t cards;
    };
    const StreetCase streets[] = {{"Flop", 3}, {"Turn", 4}, {"River", 5}};
    // Before the flop seat 1 closes the betting as the big blind. On the later streets it opens
    // and seat 0 closes, hence the change at the end of the loop.
    int closer = 1;
    for (const StreetCase& street : streets) {
        const std::size_t bettings = host.received_by(0, "Betting").size();
        send(closer, "Betting", betting("CHECK", 0));
        EXPECT_EQ(host.received_by(0, "Betting").size(), bettings)
            << "the closing action travels in RoundEnd";
        const SentEvent* end = host.last("RoundEnd");
        ASSERT_TRUE(end);
        EXPECT_EQ(end->payload["RoundState"], street.round_state);
        EXPECT_EQ(end->payload["c_card"].size(), street.cards);
        EXPECT_EQ(end->payload["playerbet"], "CHECK");
        EXPECT_EQ(end->payload["TableChip"], 4000);
        EXPECT_FALSE(end->payload.contains("EndType"));
        // The first turn of the new street is told only after "RoundStart"; until then the count
        // of "Betting" events stayed the same.
        everyone("RoundStart");
        const SentEvent* first = host.last("Betting");
        EXPECT_EQ(first->payload["PlayerIndex"], -99);
        EXPECT_EQ(first->payload["Index"], 1);
        send(1, "Betting", betting("CHECK", 0));
        closer = 0;
    }
    EXPECT_EQ(host.received_by(0, "RoundEnd").size(), 3u);
    // This check closes the river. No street is left to open, so the hand goes to the showdown.
    send(0, "Betting", betting("CHECK", 0));
    const SentEvent* end = host.last("GameEnd");
    ASSERT_TRUE(end);
    EXPECT_EQ(host.received_by(0, "RoundEnd").size(), 3u) << "GameEnd replaces the last RoundEnd";
    EXPECT_TRUE(end->payload["WinnerIndex"].is_array());
    EXPECT_EQ(end->payload["PlayersCard"].size(), 2u);
    // Two stacks of 100,000 came in, so whoever wins, the settlement has to add up to 200,000.
    Chips all = 0;
    for (const auto& [seat, money] : end->payload["PlayersAllMoney"].items())
        all += money.get<Chips>();
    EXPECT_EQ(all, 200000);
    const std::string rank = end->payload["WinnerRank"];
    // The name of the hand follows a prefix of two characters, or of three when the text contains
    // the two-digit "10".
    const std::size_t prefix = rank.find("10") != std::string::npos ? 3 : 2;
    const std::string name = rank.substr(prefix);
    EXPECT_NE(std::find(eval::hand_names.begin(), eval::hand_names.end(), name), eval::hand_names.end())
        << rank;
    EXPECT_EQ(table.hand(), nullptr);
    EXPECT_EQ(total_chips(), 2 * 600000);
}

TEST_F(HeadsUp, AllInRunOutSendsOneRoundEndWithTheSettlement) {
    struct RunOutCase {
        int streets_checked;
        const char* round_state;
    };
    for (const RunOutCase c : {RunOutCase{0, "PreFlop"}, RunOutCase{1, "Flop"}, RunOutCase{2, "Turn"}}) {
        // Events of an earlier case must not be taken for this one's when the latest "RoundEnd" is
        // read and a "GameEnd" is ruled out.
        host.events.clear();
        start_hand();
        // Read from the hand and not assumed, since several hands can be played on this table.
        const int dealer = table.hand()->setup().dealer;
        const int other = 1 - dealer;
        int shover = dealer; // before the flop the dealer acts first
        // Calls and checks lead to the street of the case: 0 stays before the flop, 1 stops on the
        // flop, and 2 plays one more round of checks to reach the turn. From the flop on the other
        // seat acts first, so it is the one that moves all in.
        if (c.streets_checked > 0) {
            send(dealer, "Betting", betting("CALL", 2000));
            send(other, "Betting", betting("CHECK", 0));
            everyone("RoundStart");
            for (int s = 1; s < c.streets_checked; ++s) {
                send(other, "Betting", betting("CHECK", 0));
                send(dealer, "Betting", betting("CHECK", 0));
                everyone("RoundStart");
            }
            shover = other;
        }
        const int caller = 1 - shover;
        const std::size_t round_ends = host.received_by(0, "RoundEnd").size();
        // An all-in is given as the seat's total for the street, not as the chips added. Before
        // the flop the dealer has 99,000 behind and 1,000 out, which makes 100,000.
        const Chips everything = table.hand()->stack(shover) + table.hand()->street_commit(shover);
        send(shover, "Betting", betting("ALLIN", everything));
        send(caller, "Betting", betting("CALL", everything));
        // Once the all-in is called there is nothing left to bet, so a single "RoundEnd" carries
        // all five board cards and the payout, and no "GameEnd" follows. RoundState still names
        // the street on which the betting stopped.
        ASSERT_EQ(host.received_by(0, "RoundEnd").size(), round_ends + 1) << c.round_state;
        const SentEvent* end = host.last("RoundEnd");
        EXPECT_EQ(end->payload["EndType"], "AllinEnd");
        EXPECT_EQ(end->payload["RoundState"], c.round_state);
        EXPECT_EQ(end->payload["c_card"].size(), 5u);
        EXPECT_TRUE(end->payload["WinnerIndex"].is_array());
        EXPECT_TRUE(end->payload.contains("MPSP_Data"));
        EXPECT_TRUE(end->payload.contains("ReturnCard"));
        EXPECT_EQ(host.last("GameEnd"), nullptr);
        EXPECT_EQ(table.hand(), nullptr);

        // The run-out's k-th "RankView" shows the board before it plus k - 1 streets.
        const std::size_t views = host.received_by(other, "RankView").size();
        // Both packets are the same and name no real street, so a difference between the answers
        // can come only from how often the seat has asked.
        send(other, "RankView", packet({{"RoundState", "x"}}));
        send(other, "RankView", packet({{"RoundState", "x"}}));
        const auto answers = host.received_by(other, "RankView");
        ASSERT_EQ(answers.size(), views + 2);
        // Two cards before the flop, the best five once a board is out.
        EXPECT_EQ(answers[views].payload["UserRankInfo"].size(), c.streets_checked == 0 ? 2u : 5u);
        EXPECT_EQ(answers[views + 1].payload["UserRankInfo"].size(), 5u);
        EXPECT_EQ(total_chips(), 2 * 600000);
        if (table.stack_of(0) == 0 || table.stack_of(1) == 0)
            break; // someone busted: no further hand
        everyone("RoomTableClear");
    }
}

TEST_F(HeadsUp, TimeOutFoldsAfterTheClientsClockPlusTheExtraAndSaysSo) {
    start_hand();
    const int seat = to_act();
    // The client's 13 s and one extra second make 14 s; 1 ms before that nothing may happen.
    host.clock += 13s + 999ms;
    table.advance(host.clock);
    EXPECT_EQ(host.last("FoldEnd"), nullptr);
    host.clock += 1ms;
    table.advance(host.clock);
    const SentEvent* fold = host.last("ACTION");
    ASSERT_TRUE(fold);
    EXPECT_EQ(fold->payload["Index"], seat);
    EXPECT_EQ(fold->payload["Action"], "FOLD");
    const SentEvent* end = host.last("FoldEnd");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->payload["playerbet"], "FOLD");
    EXPECT_EQ(end->payload["WinnerIndex"], 1 - seat);
    // The seat that acts first heads-up is the dealer with the small blind, so the fold costs it
    // 1,000 and no more.
    EXPECT_EQ(end->payload["PlayersAllMoney"][std::to_string(seat)], 99000);
}

TEST_F(HeadsUp, RefusedCheckKeepsTheTurnAndResendsTheSnapshot) {
    start_hand();
    const int seat = to_act();
    host.clock += 5s;
    // The small blind has 1,000 out against 2,000, so it cannot check. The refusal sends the
    // snapshot to this seat and leaves its clock running: 5 s gone are 50 tenths.
    send(seat, "Betting", betting("CHECK", 0));
    EXPECT_EQ(to_act(), seat);
    const SentEvent* snapshot = host.last("RoomSetting");
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->seat, seat);
    EXPECT_EQ(snapshot->payload["Timer_State"], true);
    EXPECT_EQ(snapshot->payload["StartIndex"], seat);
    EXPECT_DOUBLE_EQ(snapshot->payload["Timer_Time"].get<double>(), 50.0);
    // A bet from the other seat is ignored, even a fold: it counts only on its sender's own turn.
    send(1 - seat, "Betting", betting("FOLD", 0));
    EXPECT_EQ(to_act(), seat) << "only the seat to act acts";
}

TEST_F(HeadsUp, ReconnectResynchronisesWithStackAndCards) {
    start_hand();
    table.socket_changed(1, SocketState::Disconnected);
    // Marked between the two calls, so only what the return brings is compared.
    const std::size_t from = host.events.size();
    table.socket_changed(1, SocketState::Connected);
    const auto names = host.names_since(from);
    ASSERT_EQ(names, (std::vector<std::string>{"PlayerList", "PlayerList", "PlayerList", "RoomSetting"}));
    // The first two "PlayerList" events stand for the two seats; the third, with END, closes the
    // list.
    EXPECT_TRUE(host.events[from + 2].payload.contains("END"));
    const Json& snapshot = host.events.back().payload;
    EXPECT_EQ(snapshot["User_Chips"], table.hand()->stack(1));
    EXPECT_EQ(snapshot["LCard"], (*table.hand()->hole_cards(1))[0].server_name());
    EXPECT_EQ(snapshot["RoomState"], "PreFlop");
    EXPECT_EQ(snapshot["UserState"]["1"], "Playing");
}

TEST_F(HeadsUp, ATurnRunningWhenTheSocketGoesRunsToItsClockAndATurnThatComesWhileAwayFoldsAtOnce) {
    enum class Drop { OnItsTurn, OnItsTurnAndBackWithinIt, BeforeItsTurn };
    for (const Drop drop : {Drop::OnItsTurn, Drop::OnItsTurnAndBackWithinIt, Drop::BeforeItsTurn}) {
        SCOPED_TRACE(static_cast<int>(drop));
        // The case that comes back within its turn ends with the hand still running, so that hand
        // is voided before the seats are filled again.
        if (table.hand())
            table.close_room();
        // Seating both players again gives each case the same stacks of 100,000.
        for (int s : seats)
            seat(s);
        host.events.clear();
        host.clock += 1h;
        start_hand();
        const int first = to_act();
        // The socket lost is that of the seat to act or, in the last case, that of the seat whose
        // turn comes next.
        const int dropper = drop == Drop::BeforeItsTurn ? 1 - first : first;
        host.clock += 5s;
        table.socket_changed(dropper, SocketState::Disconnected);
        // Lets the table look at the time right after the drop: 5 s into the turn its limit is not
        // reached, so nothing may be folded.
        table.advance(host.clock);
        EXPECT_EQ(host.last("ACTION"), nullptr) << "no seat is folded when a socket goes";
        ASSERT_TRUE(table.hand());
        EXPECT_EQ(to_act(), first);

        if (drop == Drop::BeforeItsTurn) {
            // The call passes the turn to the absent seat, which is folded without being given any
            // time. Heads-up this ends the hand.
            send(first, "Betting", betting("CALL", 2000));
            const SentEvent* fold = host.last("ACTION");
            ASSERT_TRUE(fold) << "its turn came while it was away";
            EXPECT_EQ(fold->payload, (Json{{"Index", dropper}, {"Action", "FOLD"}}));
            EXPECT_TRUE(host.last("FoldEnd"));
            continue;
        }
        if (drop == Drop::OnItsTurnAndBackWithinIt) {
            // 5 s before the drop and 3 s away make 8 s, or 80 tenths. The clock went on while the
            // player was gone; it is neither paused nor restarted.
            host.clock += 3s;
            const std::size_t from = host.events.size();
            table.socket_changed(dropper, SocketState::Connected);
            const SentEvent& snapshot = host.events.back();
            ASSERT_EQ(snapshot.name, "RoomSetting");
            EXPECT_GT(host.events.size(), from);
            EXPECT_EQ(snapshot.payload["Timer_State"], true);
            EXPECT_EQ(snapshot.payload["StartIndex"], dropper);
            EXPECT_DOUBLE_EQ(snapshot.payload["Timer_Time"].get<double>(), 80.0) << "tenths of the turn run";
            send(dropper, "Betting", betting("CALL", 2000));
            EXPECT_EQ(host.last("ACTION"), nullptr) << "the turn resumed, not folded";
            EXPECT_EQ(host.last("Betting")->payload["PlayerIndex"], dropper);
            EXPECT_EQ(host.last("Betting")->payload["playerbet"], "CALL");
            continue;
        }
        // The turn began 5 s before the drop: 13 s and the extra second from its start.
        host.clock += 13s + 999ms - 5s;
        // 5 s + 8.999 s = 13.999 s since the turn began, 1 ms short of the limit.
        table.advance(host.clock);
        EXPECT_EQ(host.last("ACTION"), nullptr);
        host.clock += 1ms;
        table.advance(host.clock);
        ASSERT_TRUE(host.last("ACTION"));
        EXPECT_EQ(host.last("ACTION")->payload["Index"], dropper);
        EXPECT_TRUE(host.last("FoldEnd"));
    }
}

TEST_F(HeadsUp, LeavingMidHandEndsItWithTheLonePlayer) {
    start_hand();
    // Seat 0 had posted the small blind, so it takes 99,000 along and leaves 1,000 in the pot.
    const Chips returned = table.unseat_player(0).stack;
    EXPECT_EQ(returned, table.hand() ? 0 : 99000);
    // With one player left, "DisConnect" itself names the winner and the pot. Seat 1 gets the
    // 3,000 on top of its 98,000, which makes 101,000.
    const SentEvent* end = host.last("DisConnect");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->payload["Index"], 0);
    EXPECT_EQ(end->payload["WinnerIndex"], 1);
    EXPECT_EQ(end->payload["TotalMoney"], 3000);
    EXPECT_EQ(table.stack_of(1), 101000);
}

// Three players, on all_ready_table() settings instead of the fixture's default.
class ThreeHanded : public TableFixture {
protected:
    ThreeHanded() : TableFixture(testing::cash_room(), testing::all_ready_table()) {}
    void SetUp() override {
        seats = {0, 1, 2};
        for (int s : seats)
            seat(s);
    }
    // Everyone calls or checks until the river's last player is to act.
    void check_to_the_last_river_turn() {
        start_hand();
        // Each street takes three turns, the big blind's option before the flop included; on the
        // river the third is left to the test. "CALL" with the current top bet serves as the check
        // too, when there is nothing to pay.
        for (int street = 0; street < 4; ++street) {
            const int turns = street == 3 ? 2 : 3;
            for (int turn = 0; turn < turns; ++turn)
                send(to_act(), "Betting", betting("CALL", table.hand()->top()));
            if (street < 3)
                everyone("RoundStart");
        }
        ASSERT_EQ(table.hand()->street(), Street::River);
    }
};

// The two players of HeadsUp on the settings of ThreeHanded.
class HeadsUpAllReady : public TableFixture {
protected:
    HeadsUpAllReady() : TableFixture(testing::cash_room(), testing::all_ready_table()) {}
    void SetUp() override {
        seats = {0, 1};
        seat(0);
        seat(1);
    }
};

TEST_F(HeadsUpAllReady, AMidHandSitterWhoAsksToPostABigBlindPostsItInTheNextHand) {
    start_hand();
    // Seat 2 arrives after the deal and is not in `seats` yet, so the running hand stays one of
    // two players and a single fold ends it.
    seat(2);
    send(2, "BigBlindRequest", packet({{"Request", "T"}}));
    EXPECT_EQ(host.last("BigBlindRequest")->payload["Request"], true);
    send(to_act(), "Betting", betting("FOLD", 0));
    ASSERT_FALSE(table.hand());

    host.clock += std::chrono::hours(1); // past the pause between hands
    seats = {0, 1, 2};
    start_hand();
    const SentEvent* blinds = host.last("Set Blind");
    ASSERT_TRUE(blinds);
    // PBlind lists the seats that post a big blind to come in. Seat 2 has therefore paid 2,000
    // before its first action.
    EXPECT_EQ(blinds->payload["PBlind"], Json::array({2}));
    EXPECT_TRUE(table.hand()->dealt_in(2));
    EXPECT_EQ(table.hand()->total_commit(2), 2000);
}

TEST_F(ThreeHanded, ALeaverWhoseFoldClosesTheRiverEndsItInAShowdown) {
    check_to_the_last_river_turn();
    const int leaver = to_act();
    const std::size_t from = host.events.size();
    // host.leave_seat() also returns the leaver's stack to its account, which the total at the end
    // relies on. table.unseat_player() alone hands the stack to its caller.
    host.leave_seat(leaver);
    // The other two have already acted on the river, so the fold caused by leaving is the closing
    // action. Two players remain, and the showdown shows their cards but not the leaver's.
    const SentEvent* end = host.last("GameEnd");
    ASSERT_TRUE(end) << ::testing::PrintToString(host.names_since(from));
    EXPECT_EQ(end->payload["PlayerIndex"], leaver);
    EXPECT_EQ(end->payload["playerbet"], "FOLD");
    EXPECT_EQ(end->payload["PlayersCard"].size(), 2u);
    EXPECT_FALSE(end->payload["PlayersCard"].contains(std::to_string(leaver)));
    EXPECT_TRUE(end->payload.contains("MPSP_Data"));
    // "DisConnect" is sent first and names no winner, because the showdown told in "GameEnd"
    // decides that.
    EXPECT_EQ(host.names_since(from).front(), "DisConnect");
    EXPECT_FALSE(host.received_by(0, "DisConnect").back().payload.contains("WinnerIndex"));
    EXPECT_EQ(total_chips(), 3 * 600000);
}

TEST_F(ThreeHanded, ANewcomerInAVacatedSeatGetsNoneOfTheLeaversCardsNorItsHand) {
    start_hand();
    // Picks a seat that is not to act, so the turn stays where it is when the player leaves.
    const int leaver = to_act() == 2 ? 1 : 2;
    host.leave_seat(leaver);
    ASSERT_TRUE(table.hand()) << "the hand goes on between the other two";
    // Same seat number, other account: the running hand was dealt to the leaver, so the seat
    // number alone must not give access to its cards.
    table.seat_player(SeatedPlayer{leaver, "newcomer", "New", 1, 100000});
    const std::size_t from = host.events.size();
    // Three requests that a dealt-in seat would have answered with its cards or its rank.
    send(leaver, "CardSetting");
    send(leaver, "RankView");
    send(leaver, "PlayerList");
    for (std::size_t i = from; i < host.events.size(); ++i) {
        const SentEvent& e = host.events[i];
        EXPECT_FALSE(e.payload.contains("LCard")) << e.name;
        EXPECT_NE(e.name, "RankView");
    }
    const SentEvent* answer = host.last("CardSetting");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->payload["IsPlay"], false);

    while (table.hand())
        send(to_act(), "Betting", betting("FOLD", 0));
    // The hand is reported with the players it was dealt to: all three, although one left and the
    // seat has a new occupant.
    ASSERT_EQ(finished_hands.size(), 1u);
    EXPECT_EQ(finished_hands[0].at(leaver).account_id, "acc" + std::to_string(leaver))
        << "the hand is the leaver's, not the newcomer's";
    EXPECT_EQ(finished_hands[0].size(), 3u);
}

// The snapshot a watcher is answered: "PlayerList" answers end with it.
Json watcher_snapshot(TablePlay& table) {
    // The answer to a watcher is returned, not sent through the host. If it is empty, the null
    // Json makes the caller's checks fail instead of reading the back of an empty vector.
    const std::vector<RoomEvent> answer = table.answer_watcher("PlayerList");
    EXPECT_FALSE(answer.empty());
    return answer.empty() ? Json() : answer.back().payload;
}

TEST_F(ThreeHanded, TheSnapshotNamesEverySeatDealtInPlayingFoldedOrNotAndOnlyTheOthersIdle) {
    start_hand();
    const int folder = to_act();
    send(folder, "Betting", betting("FOLD", 0));
    // After the first fold the next seat to act is still in the hand. Together with the folded
    // seat, one that was not dealt in and a watcher, this gives the four kinds compared below.
    const int live = to_act();
    seat(3); // sits down during the hand
    constexpr int watcher = 6;
    struct Case {
        const char* who;
        int seat;
        const char* state;
        const char* action; // null: not checked
    };
    const Case cases[] = {
        {"a folded seat", folder, "Playing", "FOLD"},
        {"a seat still in the hand", live, "Playing", nullptr},
        {"a seat not dealt in", 3, "Idle", "Idle"},
        {"the watcher receiving it", watcher, "Idle", nullptr},
    };
    const Json snapshot = watcher_snapshot(table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        EXPECT_EQ(snapshot["UserState"][std::to_string(c.seat)], c.state);
        if (c.action) {
            EXPECT_EQ(snapshot["UserAction"][std::to_string(c.seat)], c.action);
        }
    }
    // Every seat is told the same, its own state included.
    Json seats_states = snapshot["UserState"];
    // The snapshot for a seated player has no entry for index 6, so the watcher's is removed
    // before the comparison.
    seats_states.erase(std::to_string(watcher));
    // Seat 3 is asked last, so the check after the loop reads the snapshot sent to it.
    for (int receiver : {folder, live, 3}) {
        send(receiver, "PlayerList");
        EXPECT_EQ(host.last("RoomSetting")->payload["UserState"], seats_states) << "to seat " << receiver;
    }
    EXPECT_FALSE(host.last("RoomSetting")->payload.contains("LCard")) << "seat 3 holds no cards";
}

TEST_F(HeadsUp, BetweenHandsEverySeatWaitsAndAWatcherIsIdle) {
    start_hand();
    send(to_act(), "Betting", betting("FOLD", 0));
    ASSERT_FALSE(table.hand());
    const Json snapshot = watcher_snapshot(table);
    EXPECT_EQ(snapshot["RoomState"], "Stay");
    // With no hand running neither seat counts as playing or left out: both wait, and only the
    // watcher's own entry is "Idle".
    EXPECT_EQ(snapshot["UserState"], (Json{{"0", "Wait"}, {"1", "Wait"}, {"6", "Idle"}}));
}

TEST_F(HeadsUp, AWatcherIsAnsweredTheTableWithoutASeatAndWithoutCards) {
    start_hand();
    // Compared at the end: a watcher's questions must put no event on the table, so this count may
    // not change.
    const std::size_t sent_before = host.events.size();
    const int turn = to_act();

    const std::vector<RoomEvent> answer = table.answer_watcher("PlayerList");
    std::vector<std::string> names;
    for (const RoomEvent& event : answer)
        names.emplace_back(event.name);
    // The same four events in the same order as for a player who reconnects, but here they come
    // back as a return value.
    EXPECT_EQ(names, (std::vector<std::string>{"PlayerList", "PlayerList", "PlayerList", "RoomSetting"}));
    EXPECT_EQ(answer[2].payload, (Json{{"END", true}}));
    const Json& snapshot = answer.back().payload;
    EXPECT_EQ(snapshot["User_Chips"], 0);
    EXPECT_EQ(snapshot["Timer_State"], true);
    EXPECT_EQ(snapshot["StartIndex"], turn);
    for (int seat : {0, 1}) {
        const auto hole = *table.hand()->hole_cards(seat);
        // With a quote on both sides the search finds only a whole JSON text equal to the card's
        // name. Both hole cards of both seats are looked for in each event.
        for (const RoomEvent& event : answer)
            for (const Card card : hole)
                EXPECT_EQ(event.payload.dump().find('"' + card.server_name() + '"'), std::string::npos)
                    << event.name;
    }

    const auto clear = table.answer_watcher("RoomTableClear");
    ASSERT_EQ(clear.size(), 1u);
    EXPECT_EQ(clear[0].payload, (Json{{"Result", true}, {"BuyIn", 100000}, {"Blind", 2000}}));
    // Packets that belong to a seat get an empty answer, "Betting" included, and the turn stays
    // where it was.
    for (const char* seat_packet : {"Betting", "Ready", "CardSetting", "RankView", "Set Blind", "RebuyCheck"})
        EXPECT_TRUE(table.answer_watcher(seat_packet).empty()) << seat_packet;
    EXPECT_EQ(host.events.size(), sent_before) << "a watcher's answers go to the watcher alone";
    EXPECT_EQ(to_act(), turn);
}

TEST_F(HeadsUp, StandingUpToWatchKeepsThePlayerAsAWatcher) {
    send(0, "Change_ParticipationType", packet({{"Participation", "Watching"}}));
    EXPECT_EQ(host.watching, std::vector<int>{0});
    const SentEvent* change = host.last("Change_ParticipationType");
    ASSERT_TRUE(change);
    // Index is the player's new place, 6 for a watcher, and PrevIndex the seat it left. The
    // account gets 500,000 + 100,000 = 600,000.
    EXPECT_EQ(change->payload["Index"], 6);
    EXPECT_EQ(change->payload["PrevIndex"], 0);
    EXPECT_EQ(host.accounts[0], 600000) << "the stack went back";
}

TEST_F(HeadsUp, TheNextOccupantOfAFoldWinnersSeatGetsNoRankViewOfThatHand) {
    start_hand();
    const int folder = to_act();
    const int winner = 1 - folder;
    send(folder, "Betting", betting("FOLD", 0));
    ASSERT_TRUE(host.last("FoldEnd"));
    // The hand is over, yet its winner can still ask for the rank view. The checks further down
    // therefore show that the change of occupant ends this, not the end of the hand.
    send(winner, "RankView");
    EXPECT_EQ(host.events.back().name, "RankView") << "its own hand, to the winner";
    // From here on the same seat number means another player, who had no part in the finished
    // hand.
    host.leave_seat(winner);
    table.seat_player(SeatedPlayer{winner, "newcomer", "New", 1, 100000});
    const std::size_t from = host.events.size();
    send(winner, "RankView");
    send(winner, "CardSetting");
    for (std::size_t i = from; i < host.events.size(); ++i) {
        EXPECT_NE(host.events[i].name, "RankView");
        EXPECT_FALSE(host.events[i].payload.contains("LCard"));
    }
}

// The worked all-in hand of the table events' documentation: seat 1 (50,000) moves all in, seat 0
// (100,000) closes the betting by moving all in over it; 50,000 of that raise goes back uncalled.
// The closing action is told as it was made, and the return only in the settlement.
TEST(TableEndings, AnUncalledPartIsToldOnlyInTheSettlement) {
    SeededRandom shuffle{42};
    SeededRandom bot_random{43};
    testing::FakeRoomHost host(testing::cash_room());
    TablePlay table(host, testing::instant_table(), shuffle, bot_random);
    // Wired as in TableFixture: the table takes the host when it is built, so the host can be
    // given its table only afterwards.
    host.play = &table;
    table.seat_player(SeatedPlayer{0, "acc0", "P0", 1, 100000});
    table.seat_player(SeatedPlayer{1, "acc1", "P1", 1, 50000});
    for (int seat : {0, 1})
        table.handle_table_event(seat, "Ready", Json::object());
    for (const char* handshake : {"Set Blind", "CardSetting", "GameStart"})
        for (int seat : {0, 1})
            table.handle_table_event(seat, handshake, Json::object());
    ASSERT_EQ(table.hand()->to_act(), 0) << "seat 0 deals and acts first heads-up";
    // Seat 0 calls 2,000, seat 1 goes to its whole 50,000, and seat 0 answers with 100,000, of
    // which seat 1 can match only half.
    table.handle_table_event(0, "Betting", betting("CALL", 2000));
    table.handle_table_event(1, "Betting", betting("ALLIN", 50000));
    table.handle_table_event(0, "Betting", betting("ALLIN", 100000));

    const SentEvent* end = host.last("RoundEnd");
    ASSERT_TRUE(end);
    const Json& e = end->payload;
    EXPECT_EQ(e["EndType"], "AllinEnd");
    EXPECT_EQ(e["playerbet"], "ALLIN");
    EXPECT_EQ(e["PlayerIndex"], 0);
    EXPECT_EQ(e["user_betchip"], 100000) << "the raise as made";
    EXPECT_EQ(e["PlayerChip"], 0) << "the stack behind as the raise left it";
    EXPECT_EQ(e["PrevePlayerChip"], 0);
    // Each seat has 50,000 in the pot once the unmatched 50,000 has gone back, so TableChip is
    // 100,000 while user_betchip still tells the full raise.
    EXPECT_EQ(e["TableChip"], 100000) << "what both have in the pot once the uncalled part is back";
    Chips received = 0;
    for (const auto& [seat, amount] : e["MPSP_Data"].items())
        received += amount.get<Chips>();
    EXPECT_EQ(received, 150000) << "the pot once and the return once";
    // Seat 0 gets the 50,000 return whoever wins. If it is the only winner, its share also holds
    // the pot of 100,000, which is taken off here before comparing.
    EXPECT_EQ(e["MPSP_Data"].value("0", Chips{0}) - (e["WinnerIndex"] == Json::array({0}) ? 100000 : 0),
              50000);
    // 100,000 + 50,000 came to the table, and the final stacks must add up to the same.
    Chips all = 0;
    for (const auto& [seat, money] : e["PlayersAllMoney"].items())
        all += money.get<Chips>();
    EXPECT_EQ(all, 150000);
}

TEST_F(HeadsUp, ClosingTheRoomVoidsTheHand) {
    start_hand();
    // Seat 0 now has 10,000 in and seat 1 its blind of 2,000. Voiding the hand gives both amounts
    // back, so close_room() returns pairs of seat and full starting stack.
    send(0, "Betting", betting("RAISE", 10000));
    const auto stacks = table.close_room();
    EXPECT_EQ(stacks, (std::vector<std::pair<int, std::int64_t>>{{0, 100000}, {1, 100000}}));
}

TEST_F(HeadsUp, ActionRelayNamesTheSenderAndOnlyKnownWords) {
    // The packet claims Index 0 but comes from seat 1; the relay tells the seat it came from.
    send(1, "ACTION", packet({{"Index", "0"}, {"ActionType", "0"}, {"ActionName", "FOLD"}}));
    const SentEvent* relay = host.last("ACTION");
    ASSERT_TRUE(relay);
    EXPECT_EQ(relay->payload["Index"], 1);
    EXPECT_EQ(relay->to, SentEvent::To::TableExcept);
    // Cleared so that the relay above cannot be taken for an answer to the unknown word.
    host.events.clear();
    send(1, "ACTION", packet({{"ActionType", "0"}, {"ActionName", "DROP TABLE"}}));
    EXPECT_EQ(host.last("ACTION"), nullptr);
}

TEST_F(HeadsUp, EmoticonsAndSpeechOnlyFromTheSharedList) {
    send(0, "EMOTICON", packet({{"Index", "0"}, {"EmoticonName", "Smile"}}));
    const SentEvent* emoticon = host.last("EMOTICON");
    ASSERT_TRUE(emoticon);
    // Sent to the whole table, the sender included, unlike the "ACTION" relay, which leaves one
    // seat out.
    EXPECT_EQ(emoticon->to, SentEvent::To::Table);
    EXPECT_EQ(emoticon->payload["Index"], 0);
    send(0, "SPEECH", packet({{"Speeching", "Good luck!"}}));
    ASSERT_TRUE(host.last("SPEECH"));
    host.events.clear();
    send(0, "EMOTICON", packet({{"EmoticonName", "<script>"}}));
    send(0, "SPEECH", packet({{"Speeching", "anything I like"}}));
    // Neither text is on the list, and the table drops both without any event, not even to the
    // sender.
    EXPECT_TRUE(host.events.empty());
}

TEST_F(HeadsUp, RebuyOnlyAfterAnOfferAndBoundedByRoomAndAccount) {
    send(0, "RebuyComplete", packet({{"Money", "300000"}}));
    EXPECT_EQ(table.stack_of(0), 100000) << "no offer, no rebuy";
    // The fixture's services set no account_money, so the table cannot learn what the player could
    // bring and offers nothing.
    send(0, "RebuyCheck");
    const SentEvent* answer = host.last("RebuyCheck");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->payload["Enable"], false) << "no account service: nothing to offer";
}

TEST_F(HeadsUp, RoomTableClearIsAlwaysAnsweredTrue) {
    // Answered although no hand has been played; the reply also carries the room's buy-in and big
    // blind.
    send(0, "RoomTableClear");
    const SentEvent* answer = host.last("RoomTableClear");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->payload["Result"], true);
    EXPECT_EQ(answer->payload["BuyIn"], 100000);
    EXPECT_EQ(answer->payload["Blind"], 2000);
}

TEST(TableRebuy, StackBecomesTheAmountWithTheRestLeftInTheAccount) {
    FakeRoomHost host(testing::cash_room());
    SeededRandom a(1), b(2);
    TableServices services;
    // Looks the balance up at the time of the call, so it follows the money a rebuy moves. An
    // unknown account yields no amount.
    services.account_money = [&](const std::string& account) -> std::optional<Chips> {
        return account == "a" ? std::optional<Chips>(host.accounts[0]) : std::nullopt;
    };
    TablePlay table(host, testing::instant_table(), a, b, services);
    host.play = &table;
    host.accounts[0] = 250000;
    table.seat_player(SeatedPlayer{0, "a", "A", 1, 1000});
    table.handle_table_event(0, "RebuyCheck", Json::object());
    EXPECT_EQ(host.last("RebuyCheck")->payload["Enable"], true);
    EXPECT_EQ(host.last("RebuyCheck")->payload["Money"], 250000);
    // The "RebuyCheck" above made the offer that this packet needs. Money is the new stack, not an
    // addition to it: 150,000 - 1,000 = 149,000 leaves the account, and 250,000 - 149,000 =
    // 101,000 stays.
    table.handle_table_event(0, "RebuyComplete", packet({{"Money", "150000"}}));
    EXPECT_EQ(table.stack_of(0), 150000);
    EXPECT_EQ(host.accounts[0], 101000);
    // The journal has to hold the new stack as well, in step with the chips at the table.
    EXPECT_EQ(host.journal[0], 150000);
}

} // namespace
} // namespace holdem::server::table
