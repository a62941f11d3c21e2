// The betting turn on a shipped scene: the hand start as holdem-server played it (test deck,
// bots), then the server's betting events of the hand, driven frame by frame.
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/screen/view_edits.h"
#include "client/core/util/money_text.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/betting/action_panel.h"
#include "client/table/betting/betting_panel.h"
#include "tests/table_screen/hand_fixture.h"

namespace holdem::table::testing {
namespace {

struct BettingFixture : PlayedHand {
    // The local stack the largest, every opponent folded: the walk from the second entry finds
    // no seat.
    void fold_every_opponent(std::int64_t local_stack) {
        table->userMoneyList = {{0, static_cast<double>(local_stack)}};
        for (int k = 0; k < 6; ++k)
            if (auto* other = table->opponent(k)) {
                other->IsFold = true;
                table->userMoneyList.push_back({k + 1, 1000.0 * (10 - k)});
            }
    }
    BettingPanel& panel() { return *table->bet_panel(); }
    std::string button_text(int k) { return table->action_panel()->actionText[k]->plain_text(); }
};

struct Speed {
    bool fast;
    double turn;
};

struct TurnTimings : BettingFixture, ::testing::WithParamInterface<Speed> {};

TEST_P(TurnTimings, ThinkingAtHalfTimerSoundAtThreeTenthsFoldAtTheEnd) {
    const Speed s = GetParam();
    HoldemMainScript& t = start_hand(s.fast);
    to_local_turn();
    EXPECT_EQ(t.playState, core::PLAYSTATE_Type::BETTING);
    EXPECT_EQ(t.bettingTime, s.turn);
    EXPECT_TRUE(logged(s.fast ? "게임 속도 빠름 :8초" : "게임 속도 보통 :13초"));
    run_for(0.5 * s.turn - 0.1);
    EXPECT_TRUE(actions().empty());
    run_for(0.2);
    EXPECT_EQ(actions(), std::vector<std::string>{"Thinking"});
    EXPECT_TRUE(bets().empty());
    run_for(0.5 * s.turn - 0.2);
    EXPECT_TRUE(bets().empty());
    run_for(0.2);
    EXPECT_EQ(bets(), (std::vector<std::pair<std::string, std::int64_t>>{{"FOLD", 0}}));
    EXPECT_EQ(actions(), (std::vector<std::string>{"Thinking", "FOLD"}));
    EXPECT_TRUE(local().fold);
    settle();
    EXPECT_EQ(count_sent("TimerOFF"), 1);
    EXPECT_EQ(count_sent("BETTNIG TIMER OFF"), 1);
    EXPECT_EQ(t.playState, core::PLAYSTATE_Type::WAIT);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TurnTimings, ::testing::Values(Speed{true, 8}, Speed{false, 13}),
                         [](const auto& info) {
                             return info.param.fast ? std::string("Fast") : std::string("Normal");
                         });

TEST_F(BettingFixture, ATurnRunningOutWithThePanelOpenCancelsItThenFoldsOnTheNextFrame) {
    HoldemMainScript& t = start_hand(true);
    to_local_turn();
    t.OnClickActionButton(2);
    frames();
    ASSERT_TRUE(panel().IsOpen());
    EXPECT_EQ(button_text(0), "CANCEL");
    t.time = t.bettingTime + 0.01;
    frames();
    EXPECT_FALSE(panel().IsOpen());
    EXPECT_FALSE(local().fold);
    EXPECT_EQ(button_text(0), "FOLD");
    frames();
    EXPECT_TRUE(local().fold);
    settle();
    EXPECT_EQ(bets(), (std::vector<std::pair<std::string, std::int64_t>>{{"FOLD", 0}}));
}

TEST_F(BettingFixture, TheServersFoldStopsTheClockAndSendsNothing) {
    HoldemMainScript& t = start_hand();
    to_local_turn();
    deliver("ACTION", Json{{"Index", 0}, {"Action", "FOLD"}});
    settle();
    EXPECT_TRUE(local().fold);
    EXPECT_EQ(t.playState, core::PLAYSTATE_Type::WAIT);
    EXPECT_FALSE(t.context.BettingTimeOn);
    EXPECT_TRUE(sent().empty());
    run_for(15);
    EXPECT_TRUE(sent().empty());
    // A notice about thinking is no fold.
    deliver("ACTION", Json{{"Index", 3}, {"Action", "Thinking"}});
    EXPECT_TRUE(logged("ACTION OK"));
}

TEST_F(BettingFixture, APreSelectedCallWaitsOneSecondIntoTheTurn) {
    HoldemMainScript& t = start_hand();
    t.set_CallToggle(true);
    EXPECT_FALSE(t.FoldToggle());
    to_local_turn();
    run_for(0.9);
    EXPECT_TRUE(bets().empty());
    run_for(0.2);
    EXPECT_EQ(bets(), (std::vector<std::pair<std::string, std::int64_t>>{{"CALL", 10000}}));
    EXPECT_FALSE(t.CallToggle());
}

TEST_F(BettingFixture, ButtonsOutsideTheTurnDoNothingAndASecondTurnKeepsOneClock) {
    HoldemMainScript& t = start_hand();
    t.OnClickActionButton(1);
    EXPECT_TRUE(bets().empty());
    to_local_turn();
    run_for(3);
    t.Betting(0.0);
    EXPECT_GT(t.time, 2.9);
    t.OnClickActionButton(1);
    t.OnClickActionButton(1);
    settle();
    EXPECT_EQ(bets().size(), 1u);
}

// The first turn of a street ("PlayerIndex" -99) sets the captions from the local commitment and
// the street's top, so the first to act before the flop calls the big blind instead of checking.
TEST_F(BettingFixture, AStreetsFirstTurnSetsTheCaptions) {
    HoldemMainScript& t = start_hand();
    t.PrevChips = 0;
    deliver("Betting", Json{{"playerbet", ""},
                            {"PlayerIndex", -99},
                            {"user_betchip", 10000},
                            {"TopMoney", 10000},
                            {"TableChip", 15000},
                            {"UserMoney", {{"0", 500000}, {"3", 495000}, {"4", 490000}, {"5", 500000}}},
                            {"Index", 0}});
    frames();
    EXPECT_EQ(t.actionString[1], "CALL");
    EXPECT_EQ(t.actionString[2], "RAISE");
    EXPECT_EQ(button_text(1), "CALL");
    t.OnClickActionButton(1);
    settle();
    EXPECT_EQ(bets(), (std::vector<std::pair<std::string, std::int64_t>>{{"CALL", 10000}}));
}

// The call goes to the street's top, not to the last actor's own total (a short all-in).
TEST_F(BettingFixture, TheCallAmountIsTheStreetsTop) {
    HoldemMainScript& t = start_hand();
    deliver("Betting", Json{{"playerbet", "RAISE"},
                            {"PlayerIndex", 5},
                            {"user_betchip", 40000},
                            {"TopMoney", 40000},
                            {"PlayerChip", 460000},
                            {"TableChip", 55000},
                            {"Index", 3}});
    frames();
    // Seat 3 goes all in short of the raise; the local seat is next.
    betting(3, "ALLIN", 25000, 0, 40000, 80000, 0);
    EXPECT_EQ(table->action_panel()->callMoney->plain_text(), "40000");
    t.OnClickActionButton(1);
    settle();
    EXPECT_EQ(bets(), (std::vector<std::pair<std::string, std::int64_t>>{{"CALL", 40000}}));
}

// The echo of the local action sets PrevChips at once, so a re-raise arriving while the local
// animation still runs is called from what the server took.
TEST_F(BettingFixture, TheEchoSetsTheLocalCommitment) {
    HoldemMainScript& t = start_hand();
    to_local_turn();
    t.OnClickActionButton(1);
    betting(0, "CALL", 10000, 490000, 10000, 35000, 3);
    EXPECT_EQ(t.PrevChips, 10000);
    EXPECT_EQ(data.User_InGameChips, 490000);
    betting(3, "RAISE", 60000, 440000, 60000, 95000, 0);
    t.OnClickActionButton(1);
    run_for(5);
    EXPECT_EQ(t.PrevChips, 10000);
    EXPECT_EQ(bets().back(), (std::pair<std::string, std::int64_t>{"CALL", 60000}));
}

struct AllInCase {
    const char* name;
    std::int64_t stack;
    // The amount the panel confirms; 0: its maximum.
    std::int64_t chips;
    std::pair<std::string, std::int64_t> sent;
    // Every opponent folded: the panel reaches the local stack (or the cap).
    bool others_folded = false;
};

struct BetPanelWords : BettingFixture, ::testing::WithParamInterface<AllInCase> {};

TEST_P(BetPanelWords, TheWordGoesWithTheAmount) {
    const AllInCase& c = GetParam();
    HoldemMainScript& t = start_hand();
    data.User_InGameChips = c.stack;
    to_local_turn();
    if (c.others_folded)
        fold_every_opponent(c.stack);
    t.OnClickActionButton(2);
    ASSERT_TRUE(panel().IsOpen());
    if (c.chips)
        t.Chips = c.chips;
    else
        panel().OnQuickSetButtonsClick(0);
    t.OnClickActionButton(2);
    settle();
    EXPECT_EQ(bets(), (std::vector<std::pair<std::string, std::int64_t>>{c.sent}));
    EXPECT_EQ(actions(), std::vector<std::string>{"RAISE"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BetPanelWords,
    ::testing::Values(AllInCase{"AllTheChips", 300000, 0, {"ALLIN", 300000}},
                      // At the cap with chips behind: a raise of the capped amount, not an all-in.
                      AllInCase{"CappedWithChipsBehind", 80'000'000, 0, {"RAISE", 50'000'000}, true},
                      AllInCase{"AtThePanelsMinimum", 300000, 10000, {"CALL", 10000}},
                      AllInCase{"Between", 300000, 55000, {"RAISE", 55000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BettingFixture, ACallOfMoreThanTheStackIsAllIn) {
    HoldemMainScript& t = start_hand();
    data.User_InGameChips = 6000;
    to_local_turn();
    t.OnClickActionButton(1);
    settle();
    EXPECT_EQ(bets(), (std::vector<std::pair<std::string, std::int64_t>>{{"ALLIN", 6000}}));
    EXPECT_EQ(actions(), std::vector<std::string>{"ALLIN"});
}

// With every other stack folded the walk finds no seat: the panel offers all the local chips.
TEST_F(BettingFixture, AMaxWalkFindingNoSeatGivesAllTheLocalChips) {
    HoldemMainScript& t = start_hand();
    data.User_InGameChips = 700000;
    to_local_turn();
    fold_every_opponent(700000);
    t.OnClickActionButton(2);
    EXPECT_EQ(t.MAX, 700000.0);
    const BetBounds bounds = panel().Bounds();
    EXPECT_EQ(bounds.upper, 700000);
    EXPECT_EQ(bounds.lower, 20000);
    t.OnClickActionButton(2);
    settle();
    ASSERT_EQ(bets().size(), 1u);
    EXPECT_EQ(bets()[0].second, 20000);
}

TEST_F(BettingFixture, AnOpponentsActionShowsOnItsSeatAndStopsItsTimer) {
    HoldemMainScript& t = start_hand();
    const int k = t.custom().Client_Index(5);
    EXPECT_TRUE(view(k).IsTimer);
    betting(5, "FOLD", 0, 500000, 10000, 15000, 0);
    EXPECT_FALSE(view(k).IsTimer);
    EXPECT_TRUE(view(k).IsFold);
    EXPECT_EQ(t.Crrent_Index, local_view);
    EXPECT_EQ(t.TableTopChip, 10000);
}

TEST_F(BettingFixture, TheRankShowsOnTheLocalSeatAndATournamentKeepsItsBest) {
    HoldemMainScript& t = start_hand();
    data.Room_Type = "Tournament";
    deliver("RankView", Json{{"Rank", "One Pair"}, {"Point", 2.5}, {"UserRankInfo", {"S10", "H10"}}});
    deliver("RankView", Json{{"Rank", "High Card"}, {"Point", 1.0}, {"UserRankInfo", {"S10"}}});
    EXPECT_EQ(data.cardrank, "One Pair");
    EXPECT_EQ(data.cardinfos, (std::vector<std::string>{"S10", "H10"}));
    (void)t;
}

} // namespace
} // namespace holdem::table::testing
