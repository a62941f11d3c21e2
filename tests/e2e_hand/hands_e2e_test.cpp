// Four players at one table of the real server play a raised showdown, a fold to a raise, a fold on
// the flop and an all-in run-out, answering the table as the client does; and a player whose
// connection drops in the middle of a hand.

#include "tests/e2e_hand/e2e_fixture.h"
#include "tests/e2e_hand/hand_trace.h"
#include "tests/e2e_hand/members.h"

#include <algorithm>
#include <set>

namespace holdem::e2e {
namespace {

// Runs whole hands against a live server and judges them afterwards from the events each player
// recorded. Both tests follow one path: sign in, note account balances, sit down, note stacks by
// seat, let `play_all` finish, then split each recording into hands and pass those to the trace
// checks. The `stacks` map links the steps: `check_chips` carries it from the start of a hand to
// its end, so hands are checked in playing order and account balances are compared only after the
// last one. Problem lists from the checks become failure text through `joined`.
struct PlannedHand {
    HandPlan plan;
    std::string ending; // the settling event
};
// Order matters: entry h is both the h-th plan handed to `play_all` and the expected ending of the
// h-th hand in every trace. A fold on the flop still expects "GameEnd", while the fold to a raise
// expects "FoldEnd".
const std::vector<PlannedHand> planned = {
    {HandPlan::RaiseToShowdown, "GameEnd"},
    {HandPlan::FoldToARaise, "FoldEnd"},
    {HandPlan::FoldOnTheFlop, "GameEnd"},
    {HandPlan::EveryoneAllIn, "RoundEnd"},
};

// Each problem starts with its own line break and indent, so the result can be streamed straight
// after a player's name; an empty list gives an empty string.
std::string joined(const Problems& problems) {
    std::string text;
    for (const auto& problem : problems)
        text += "\n  " + problem;
    return text;
}

using HandsEndToEnd = ServerTest;

TEST_F(HandsEndToEnd, PlayersPlayWholeHandsToTheShowdownAndEveryChipIsAccountedFor) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    Players players;
    ASSERT_TRUE(enter_all(*server, players));

    // Indexed by position in `players`, unlike `stacks` below, which is keyed by seat; the two are
    // joined later through `players[p]->seat()`.
    std::vector<Chips> money_before;
    for (auto& player : players) {
        const auto money = player->money();
        ASSERT_TRUE(money);
        EXPECT_EQ(*money, player->account().money);
        money_before.push_back(*money);
    }
    ASSERT_TRUE(seat_all(players, free_table, requested_stacks));
    std::map<int, Chips> stacks;
    for (auto& player : players)
        stacks[player->seat()] = player->joined_stack();
    // Two players reporting one seat would overwrite each other in the map and leave it smaller
    // than the player list.
    ASSERT_EQ(stacks.size(), players.size()) << "every player has a seat of its own";

    std::vector<HandPlan> plans;
    for (const auto& hand : planned)
        plans.push_back(hand.plan);
    play_all(players, plans);
    // Checked before any trace is read, since a player that failed leaves a recording not worth
    // judging. `front()` is evaluated only when the assertion fails, so it never touches an empty
    // list.
    for (auto& player : players)
        ASSERT_TRUE(player->errors().empty())
            << player->account().name << ": " << player->errors().front() << "\n"
            << server->log_text();

    std::vector<Trace> traces;
    for (auto& player : players) {
        traces.push_back(split_hands(player->received()));
        // Stopping here on a wrong count keeps `hands[h]` in range in the loop below.
        ASSERT_EQ(traces.back().hands.size(), planned.size()) << player->account().name;
        EXPECT_TRUE(check_no_cards(traces.back().before_first_hand).empty())
            << joined(check_no_cards(traces.back().before_first_hand));
    }

    for (std::size_t h = 0; h < planned.size(); ++h) {
        SCOPED_TRACE("hand " + std::to_string(h));
        // What each seat was dealt, from its own answer; no card is dealt twice.
        std::map<int, HoleCards> dealt;
        // A set drops repeats, so with four players 8 distinct cards are expected and one card
        // dealt twice would leave 7.
        std::set<std::string> cards;
        for (std::size_t p = 0; p < players.size(); ++p) {
            const auto hole = dealt_cards(traces[p].hands[h]);
            ASSERT_TRUE(hole) << players[p]->account().name << " was not dealt in";
            dealt[players[p]->seat()] = *hole;
            cards.insert(hole->begin(), hole->end());
        }
        // The first player's trace stands for the table; the comparison of table events further
        // down ties the other traces to it.
        const auto end = hand_end(traces[0].hands[h]);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->name, planned[h].ending) << end->payload.dump();
        EXPECT_EQ(cards.size(), 2 * players.size()) << "hole cards are all different";

        for (std::size_t p = 0; p < players.size(); ++p) {
            const auto& hand = traces[p].hands[h];
            const int seat = players[p]->seat();
            const auto order = check_street_order(hand, seat);
            EXPECT_TRUE(order.empty()) << players[p]->account().name << joined(order);
            // A snapshot asked for mid-hand hands a player still in the hand its own cards back.
            int snapshots_with_cards = 0;
            for (const Received& event : hand)
                if (event.name == "RoomSetting" && event.payload.contains("LCard")) {
                    ++snapshots_with_cards;
                    EXPECT_EQ(HoleCards({text(event.payload, "LCard"), text(event.payload, "RCard")}),
                              dealt[seat]);
                }
            // Only this plan fixes the number of snapshots; in the other hands any snapshot
            // showing cards is still compared with the deal.
            if (planned[h].plan == HandPlan::RaiseToShowdown) {
                EXPECT_EQ(snapshots_with_cards, 3) << "one at the flop, the turn and the river";
            }
            // Needs the deal of all seats, not just this one, because the settlement may reveal
            // other players' cards.
            const auto hidden = check_hidden_cards(hand, seat, dealt);
            EXPECT_TRUE(hidden.empty()) << players[p]->account().name << joined(hidden);
            // The whole table hears the same events in the same order.
            const auto heard = table_events(hand);
            const auto reference = table_events(traces[0].hands[h]);
            // Has to stop the test on a mismatch, as the loop below indexes `reference` by
            // positions in `heard`.
            ASSERT_EQ(heard.size(), reference.size()) << players[p]->account().name;
            for (std::size_t e = 0; e < heard.size(); ++e)
                EXPECT_TRUE(heard[e].name == reference[e].name && heard[e].payload == reference[e].payload)
                    << players[p]->account().name << " heard " << heard[e].name << heard[e].payload.dump()
                    << " where seat " << players[0]->seat() << " heard " << reference[e].name
                    << reference[e].payload.dump();
        }
        // Called once per hand, outside the player loop: it moves `stacks` on to the end of the
        // hand, and the next hand starts from those values.
        const auto chips = check_chips(traces[0].hands[h], stacks);
        EXPECT_TRUE(chips.empty()) << joined(chips);
    }

    // Accounts and stacks together hold what the accounts held before anybody sat down.
    std::vector<Chips> money_at_table;
    for (std::size_t p = 0; p < players.size(); ++p) {
        const auto money = players[p]->money();
        ASSERT_TRUE(money);
        EXPECT_EQ(*money, money_before[p] - players[p]->joined_stack()) << "accounts do not move during play";
        // With 1000 before, a stack of 200 and 250 after the last hand, the account reads 800 and
        // the player holds 1050. Single players may gain or lose; only the total must match.
        money_at_table.push_back(*money + stacks[players[p]->seat()]);
    }
    EXPECT_EQ(total(money_at_table), total(money_before));

    // Leaving pays each stack back exactly.
    std::vector<Chips> money_after;
    for (std::size_t p = 0; p < players.size(); ++p) {
        // The balance is read after leaving, because the stack returns to the account only then.
        players[p]->exit_room();
        const auto money = players[p]->money();
        ASSERT_TRUE(money);
        EXPECT_EQ(*money, money_at_table[p]) << players[p]->account().name;
        money_after.push_back(*money);
    }
    EXPECT_EQ(total(money_after), total(money_before));
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

TEST_F(HandsEndToEnd, APlayerWhoDropsMidHandIsFoldedOnItsTurnAndTheHandGoesOn) {
    auto server = start_server();
    ASSERT_TRUE(server->listening()) << server->log_text();
    Players players;
    ASSERT_TRUE(enter_all(*server, players));
    std::vector<Chips> money_before;
    for (auto& player : players)
        money_before.push_back(player->money().value_or(-1));
    ASSERT_TRUE(seat_all(players, free_table, requested_stacks));
    std::map<int, Chips> stacks;
    for (auto& player : players)
        stacks[player->seat()] = player->joined_stack();

    play_all(players, {HandPlan::DropOnTheFlop});
    std::set<int> dropped;
    std::vector<std::size_t> staying;
    for (std::size_t p = 0; p < players.size(); ++p) {
        ASSERT_TRUE(players[p]->errors().empty())
            << players[p]->account().name << ": " << players[p]->errors().front() << "\n"
            << server->log_text();
        // Seats identify players in the events, while positions in `players` reach their
        // recordings, so the dropped side is kept as seats and the staying side as positions.
        if (players[p]->dropped())
            dropped.insert(players[p]->seat());
        else
            staying.push_back(p);
    }
    // Guards the dereference of `dropped.begin()` and ensures that somebody stayed to supply a
    // trace.
    ASSERT_EQ(dropped.size(), 1u);
    const int gone = *dropped.begin();

    std::map<int, HoleCards> dealt;
    // The dropped player's recording is used too: its cards were dealt before it left on the flop.
    // A missing deal becomes two empty strings, while a recording without a hand makes `at(0)`
    // throw.
    for (auto& player : players)
        dealt[player->seat()] =
            dealt_cards(split_hands(player->received()).hands.at(0)).value_or(HoleCards{});
    for (std::size_t p : staying) {
        const auto hand = split_hands(players[p]->received()).hands.at(0);
        // Passing `dropped` permits a server-made fold for that seat alone; one for any other seat
        // is reported as a problem.
        const auto order = check_street_order(hand, players[p]->seat(), dropped);
        EXPECT_TRUE(order.empty()) << players[p]->account().name << joined(order);
        const auto hidden = check_hidden_cards(hand, players[p]->seat(), dealt);
        EXPECT_TRUE(hidden.empty()) << players[p]->account().name << joined(hidden);
        const bool announced = std::any_of(hand.begin(), hand.end(), [gone](const Received& event) {
            return event.name == "ACTION" && event.payload.value("Index", -1) == gone;
        });
        EXPECT_TRUE(announced) << "the table hears the server fold seat " << gone;
        const auto end = hand_end(hand);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->name, "GameEnd");
        // JSON object keys are strings, so the seat number is converted before the lookup.
        EXPECT_FALSE(end->payload.value("PlayersCard", Json::object()).contains(std::to_string(gone)));
    }
    const auto chips = check_chips(split_hands(players[staying.front()]->received()).hands.at(0), stacks);
    EXPECT_TRUE(chips.empty()) << joined(chips);

    // The dropped player signs in again, which stands it up with its stack; the others leave.
    std::vector<int> seats;
    // Saved now because the loop below replaces the dropped player's object with a new one that
    // has not sat at this table.
    for (auto& player : players)
        seats.push_back(player->seat());
    std::vector<Chips> money_after;
    for (std::size_t p = 0; p < players.size(); ++p) {
        if (players[p]->dropped()) {
            players[p] = std::make_unique<TablePlayer>(players[p]->account());
            // `enter` yields a value that tests true on failure, hence the negative assertion.
            ASSERT_FALSE(players[p]->enter(server->web_port, server->realtime_port));
        } else {
            players[p]->exit_room();
        }
        money_after.push_back(players[p]->money().value_or(-1));
    }
    // For example, 1000 before, 200 taken to the table and 150 left after the hand must give 950.
    // The same formula holds for the dropped player and for those who left normally.
    for (std::size_t p = 0; p < players.size(); ++p)
        EXPECT_EQ(money_after[p], money_before[p] - requested_stacks[p] + stacks[seats[p]])
            << seed_accounts()[p].name;
    EXPECT_EQ(total(money_after), total(money_before));
    EXPECT_EQ(server->stop(), 0) << server->log_text();
}

} // namespace
} // namespace holdem::e2e
