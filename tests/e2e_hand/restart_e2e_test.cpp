// A server stopped in the middle of a hand, by SIGKILL or SIGTERM, and started again on the same
// database gives every account back the chips it had at the table before that hand, a player who
// left that hand with chips in it included.

#include "tests/e2e_hand/e2e_fixture.h"
#include "tests/e2e_hand/hand_trace.h"

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <ostream>

namespace holdem::e2e {
namespace {

// One stack for each player, in the order of the players. All differ, so a stack returned to the
// wrong account changes the figures.
const std::vector<Chips> restart_stacks = {500'000, 700'000, 1'000'000, 2'000'000};

// One case of the parameterised test: how many hands are played and how, and which signal then
// ends the server.
struct Interruption {
    // Becomes part of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    int signal_number;
    std::vector<HandPlan> plans; // the last one stops on the flop
};

// Looks at the last plan only, which is the interrupted hand. The list must not be empty, since
// back() needs an element.
bool has_leaver(const Interruption& interruption) {
    return interruption.plans.back() == HandPlan::LeaveOnTheFlop;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Interruption. Failures then show the case's name instead of its raw bytes.
void PrintTo(const Interruption& interruption, std::ostream* out) {
    *out << interruption.name;
}

class ServerStoppedMidHand : public ServerTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(ServerStoppedMidHand, ReturnsEveryChipCommittedToTheHand) {
    const Interruption& interruption = GetParam();
    // Both lists outlive the block below, at whose end the first server and its players are gone,
    // before the second server starts.
    std::vector<Chips> money_before;
    std::vector<Chips> expected;
    {
        auto server = start_server();
        ASSERT_TRUE(server->listening()) << server->log_text();
        Players players;
        ASSERT_TRUE(enter_all(*server, players));
        // Read before anyone sits down, so each figure is the account's whole money, with nothing
        // at a table yet.
        for (auto& player : players)
            money_before.push_back(player->money().value_or(-1));
        ASSERT_TRUE(seat_all(players, slow_table, restart_stacks));
        const std::vector<Ending> endings = play_all(players, interruption.plans);
        // Confirms that the plans led to the intended situation: one leaver in the cases that have
        // one, otherwise none.
        EXPECT_EQ(std::count(endings.begin(), endings.end(), Ending::Left), has_leaver(interruption) ? 1 : 0);
        for (auto& player : players)
            ASSERT_TRUE(player->errors().empty())
                << player->account().name << ": " << player->errors().front() << "\n"
                << server->log_text();

        // The stacks each seat brought to the interrupted hand.
        std::map<int, Chips> stacks;
        for (auto& player : players)
            stacks[player->seat()] = player->joined_stack();
        const Trace trace = split_hands(players.front()->received());
        ASSERT_EQ(trace.hands.size(), interruption.plans.size());
        // Stops before the last hand, which has no result yet. The finished hands bring the stacks
        // up to date; with a single plan the loop does not run and the joined stacks stand.
        for (std::size_t h = 0; h + 1 < trace.hands.size(); ++h)
            ASSERT_TRUE(check_chips(trace.hands[h], stacks).empty());
        ASSERT_FALSE(hand_end(trace.hands.back())) << "the last hand is still being played";
        for (std::size_t p = 0; p < players.size(); ++p) {
            // For example, an account with 3'000'000 that sat down with 500'000 has 2'500'000
            // outside. If it held 620'000 after the first hand, 3'120'000 is expected after the
            // restart.
            const Chips outside = money_before[p] - players[p]->joined_stack();
            expected.push_back(outside + stacks[players[p]->seat()]);
            // The leaver got back what it had behind; the three big blinds it called stay in the hand.
            if (endings[p] == Ending::Left) {
                // The difference of three big blinds is what the restart still has to give back to
                // the leaver.
                EXPECT_EQ(players[p]->money(), expected.back() - 3 * slow_table.big_blind);
            } else {
                EXPECT_EQ(players[p]->money(), outside);
            }
        }

        const int status = server->signal_and_wait(interruption.signal_number);
        // SIGKILL cannot be handled, so the wait status must name it. SIGTERM must lead to an
        // ordinary exit with code 0; a server that hangs and is killed in the end fails that
        // check.
        if (interruption.signal_number == SIGKILL) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << server->log_text();
        }
    }

    auto restarted = start_server();
    ASSERT_TRUE(restarted->listening()) << restarted->log_text();
    Players players;
    ASSERT_TRUE(enter_all(*restarted, players));
    std::vector<Chips> money_after;
    for (std::size_t p = 0; p < players.size(); ++p) {
        money_after.push_back(players[p]->money().value_or(-1));
        EXPECT_EQ(money_after.back(), expected[p]) << players[p]->account().name;
    }
    // With one hand there are no earlier winnings, so outside money plus joined stack is again the
    // starting amount, for a leaver too.
    if (interruption.plans.size() == 1) {
        EXPECT_EQ(money_after, money_before) << "in the first hand everybody gets back what it had";
    }
    // Checks the sum independently of the expected list, which was worked out from the traced
    // hands.
    EXPECT_EQ(total(money_after), total(money_before));
    EXPECT_EQ(restarted->admin("rooms"), "ok no rooms");
    EXPECT_EQ(restarted->stop(), 0) << restarted->log_text();
}

// Plans are played in order, one for each hand, so a case with two plans is interrupted in its
// second hand.
INSTANTIATE_TEST_SUITE_P(
    Interruptions, ServerStoppedMidHand,
    ::testing::Values(Interruption{"KilledInTheFirstHand", SIGKILL, {HandPlan::StopAtTheFlopBet}},
                      Interruption{"KilledAfterAFinishedHand",
                                   SIGKILL,
                                   {HandPlan::RaiseToShowdown, HandPlan::StopAtTheFlopBet}},
                      Interruption{"TerminatedAfterAFinishedHand",
                                   SIGTERM,
                                   {HandPlan::RaiseToShowdown, HandPlan::StopAtTheFlopBet}},
                      Interruption{"KilledAfterALeaver", SIGKILL, {HandPlan::LeaveOnTheFlop}},
                      Interruption{"TerminatedAfterALeaver", SIGTERM, {HandPlan::LeaveOnTheFlop}},
                      Interruption{"KilledAfterAFinishedHandAndALeaver",
                                   SIGKILL,
                                   {HandPlan::RaiseToShowdown, HandPlan::LeaveOnTheFlop}}),
    [](const ::testing::TestParamInfo<Interruption>& info) { return std::string(info.param.name); });

} // namespace
} // namespace holdem::e2e
