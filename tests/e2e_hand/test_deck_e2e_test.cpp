// The real server's test deck: the same seed deals the same cards to the same seating in every run,
// another seed others, and a server not in test mode refuses to start with one.

#include "tests/e2e_hand/e2e_fixture.h"
#include "tests/e2e_hand/hand_trace.h"

#include <sys/wait.h>

#include <map>

namespace holdem::e2e {
namespace {

class TestDeckEndToEnd : public ServerTest {
protected:
    // One hand between the first two seed accounts on a fresh server in `folder`; each player's hole
    // cards by name.
    std::map<std::string, HoleCards> deal_once(const std::string& folder, std::uint64_t seed) const {
        const auto run = directory / folder;
        std::filesystem::create_directories(run);
        std::vector<std::string> args{"--bots", "0", "--standing-rooms", "none"};
        for (auto& arg : test_support::test_deck_arguments(seed))
            args.push_back(arg);
        ServerProcess server(run, seed_file, args);
        std::map<std::string, HoleCards> cards;
        if (!server.listening()) {
            ADD_FAILURE() << server.log_text();
            return cards;
        }
        EXPECT_NE(server.log_text().find("test deck"), std::string::npos) << "the seed is logged at start";
        Players players;
        for (std::size_t a = 0; a < 2; ++a)
            if (auto player = enter(server, seed_accounts()[a]))
                players.push_back(std::move(player));
        if (players.size() != 2)
            return cards;
        EXPECT_TRUE(seat_all(players, free_table, {100'000, 100'000}));
        play_all(players, {HandPlan::FoldToARaise});
        for (const auto& player : players) {
            const Trace trace = split_hands(player->received());
            if (trace.hands.empty() || !dealt_cards(trace.hands[0])) {
                ADD_FAILURE() << player->account().name << " was dealt nothing\n" << server.log_text();
                continue;
            }
            cards[player->account().name] = *dealt_cards(trace.hands[0]);
        }
        EXPECT_EQ(server.stop(), 0) << server.log_text();
        return cards;
    }
};

TEST_F(TestDeckEndToEnd, TheSameSeedDealsTheSameCardsToTheSameSeating) {
    const auto first = deal_once("first", 7);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(deal_once("again", 7), first);
    EXPECT_NE(deal_once("other", 8), first);
}

TEST_F(TestDeckEndToEnd, AServerNotInTestModeRefusesATestDeck) {
    ServerProcess server(directory, seed_file, {"--test-deck-seed", "7"});
    EXPECT_FALSE(server.listening());
    const int status = server.stop();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(server.log_text().find("needs --test-mode"), std::string::npos) << server.log_text();
}

} // namespace
} // namespace holdem::e2e
