// The end of a street on a shipped scene, after the hand start holdem-server played: the bets
// to the pot, the board, and the all-in run-out with its odds.
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/screen/view_edits.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/table/odds/odds_display.h"
#include "common/cards.h"
#include "eval/odds_calculator.h"
#include "eval/odds_percent.h"
#include "tests/table_screen/hand_fixture.h"

namespace holdem::table::testing {
namespace {

struct StreetEnd : PlayedHand {};

// The pre-flop betting closes with the big blind's check; the flop comes.
Json flop_end() {
    return Json{{"playerbet", "CHECK"},        {"PlayerIndex", 4},          {"user_betchip", 10000},
                {"PlayerChip", 490000},        {"PrevePlayerChip", 490000}, {"TableChip", 40000},
                {"RoomState", "Flop"},         {"RoundState", "Flop"},      {"EndType", ""},
                {"c_card", {"S2", "D7", "C9"}}};
}

bool face_up(HoldemMainScript& t, int k) {
    const core::Image* card = t.communityCard[k].get();
    return card->node().active_self() && card->node().scale().x == 1 && !card->sprite().empty();
}

TEST_F(StreetEnd, AStreetEndGathersTheBetsOpensTheFlopAndAsksForTheNextStreet) {
    HoldemMainScript& t = start_hand();
    t.PrevChips = 10000;
    deliver("RoundEnd", flop_end());
    run_for(10);
    EXPECT_EQ(t.round_Type, core::Round_Type::Flop);
    EXPECT_EQ(data.Room_State, "Flop");
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(face_up(t, k)) << k;
    EXPECT_FALSE(t.communityCard[3]->node().active_self());
    EXPECT_EQ(text("POTTableMoneyUI"), "40,000");
    EXPECT_EQ(count_sent("RoundStart"), 1);
    EXPECT_EQ(count_sent("RankView"), 0);
    EXPECT_EQ(t.PrevChips, 0);
    EXPECT_EQ(t.TableTopChip, 0);
    EXPECT_TRUE(logged("Flop인 상태에서 라운드가 종료됨."));
}

// The odds the calculator gives each pocket for the first `shown` cards of the board, as the
// seats show them.
std::vector<std::string> expected_odds(const std::vector<std::string>& pockets,
                                       const std::vector<std::string>& board, int shown) {
    std::string known;
    for (int k = 0; k < shown; ++k)
        known += *server_name_to_text(board[static_cast<std::size_t>(k)]) + " ";
    const auto counts = eval::Odds_Calculator::HandOdds(pockets, known);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < pockets.size(); ++i)
        texts.push_back(eval::format_odds_percent(
            eval::odds_percent(counts->wins[i], counts->ties[i], counts->totalHands)));
    return texts;
}

// The river's street end brings all five cards without being all in: the river opens, nobody
// asks for a run-out's rank, and the river's betting follows.
TEST_F(StreetEnd, TheRiversStreetEndOpensTheRiverAndAsksForTheNextStreet) {
    HoldemMainScript& t = start_hand();
    Json river = flop_end();
    river["RoomState"] = "River";
    river["RoundState"] = "River";
    river["c_card"] = {"S2", "D7", "C9", "H4", "S14"};
    deliver("RoundEnd", river);
    run_for(12);
    EXPECT_EQ(t.round_Type, core::Round_Type::River);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(face_up(t, k)) << k;
    EXPECT_EQ(count_sent("RankView"), 0);
    EXPECT_EQ(count_sent("RoundStart"), 1);
}

// All in on the flop: the whole board comes; only the turn and the river open, each after a
// "RankView", the live hands turn up, and each refresh shows the calculator's odds for the board
// face up. The folded seat's cards stay down and it gets no odds. The showdown follows.
TEST_F(StreetEnd, AnAllInOnTheFlopOpensTheTurnAndTheRiverWithOdds) {
    HoldemMainScript& t = start_hand();
    deliver("RoundEnd", flop_end());
    run_for(10);
    const int folded = t.custom().Client_Index(3);
    const int live = t.custom().Client_Index(4);
    view(folded).IsFold = true;
    clear_sent();
    const std::vector<std::string> board{"S2", "D7", "C9", "H4", "S14"};
    deliver("RoundEnd",
            Json{{"playerbet", "CALL"},
                 {"PlayerIndex", 4},
                 {"user_betchip", 490000},
                 {"PlayerChip", 0},
                 {"PrevePlayerChip", 0},
                 {"TableChip", 1020000},
                 {"RoomState", "Ending"},
                 {"RoundState", "Flop"},
                 {"EndType", "AllinEnd"},
                 {"PlayersCard", {{"0", {"S10", "H6"}}, {"3", {"D2", "D3"}}, {"4", {"C13", "H13"}}}},
                 {"c_card", board},
                 {"WinnerIndex", {4}},
                 {"MPSP_Data", {{"4", 1020000}}},
                 {"ReturnCard", {"C13", "H13", "S14", "C9", "D7"}},
                 {"WinnerRank", "K One Pair"},
                 {"PlayersAllMoney", {{"0", 0}, {"3", 490000}, {"4", 1510000}, {"5", 490000}}}});
    // Within a frame a card comes face up before the next street's ask goes. The odds are read
    // as each ask goes (the board of that moment) and once the river is up.
    std::vector<std::string> order;
    std::vector<std::vector<std::string>> odds;
    auto shown_odds = [&] {
        return std::vector<std::string>{local().percent->plain_text(), view(live).percent->plain_text()};
    };
    for (int i = 0; i < 60 * 10 && order.size() < 5; ++i) {
        frames();
        for (int k = 3; k < 5; ++k)
            if (face_up(t, k) &&
                std::find(order.begin(), order.end(), "card " + std::to_string(k)) == order.end())
                order.push_back("card " + std::to_string(k));
        for (const auto& e : server.emitted)
            if (e.event == "RankView") {
                order.push_back(e.event);
                odds.push_back(shown_odds());
            }
        server.emitted.clear();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"RankView", "card 3", "RankView", "card 4", "RankView"}));
    EXPECT_EQ(t.round_Type, core::Round_Type::End);
    EXPECT_TRUE(t.HandCardOpen);
    EXPECT_EQ(view(live).handCard[0]->sprite(),
              present::AssetBundleLoader::instance().GetAssetBundleSprite("C13", true));
    EXPECT_FALSE(view(folded).handCard[0]->node().active_self());
    EXPECT_TRUE(local().percent->enabled());
    EXPECT_TRUE(view(live).percent->enabled());
    EXPECT_FALSE(view(folded).percent->enabled());
    const std::vector<std::string> pockets{"Ts 6h", "Kc Kh"};
    ASSERT_EQ(odds.size(), 3u);
    EXPECT_EQ(odds[0], expected_odds(pockets, board, 3));
    EXPECT_EQ(odds[1], expected_odds(pockets, board, 4));
    EXPECT_EQ(odds[2], expected_odds(pockets, board, 5));
    EXPECT_EQ(shown_odds(), (std::vector<std::string>{"0.0 %", "100.0 %"}));

    // The showdown: no second count of the pot, the kings paid, the table reset.
    run_for(15);
    EXPECT_EQ(t.round_Type, core::Round_Type::Start);
    EXPECT_EQ(data.Other_Info.at(live).second, 1510000);
    EXPECT_EQ(text("POTTableMoneyUI"), "0");
    // The best odds were green; the reset leaves the label off and orange again.
    EXPECT_FALSE(view(live).percent->enabled());
    EXPECT_EQ(view(live).percent->color(), other_odds_colour);
}

// Three all in before the flop: the flop, the turn and the river open in turn, after four asks
// for the rank in all (the last for the whole board); one pile per receiver, the best hand's
// first, and every stack ends at the server's.
TEST_F(StreetEnd, APreFlopRunOutOpensEveryStreetAndPaysEachReceiversPile) {
    HoldemMainScript& t = start_hand();
    clear_sent();
    deliver("RoundEnd",
            Json{{"playerbet", "CALL"},
                 {"PlayerIndex", 3},
                 {"user_betchip", 400000},
                 {"PlayerChip", 0},
                 {"PrevePlayerChip", 0},
                 {"TableChip", 1210000},
                 {"RoomState", "PreFlop"},
                 {"RoundState", "PreFlop"},
                 {"EndType", "AllinEnd"},
                 {"PlayersCard", {{"0", {"S10", "H6"}}, {"3", {"C13", "H13"}}, {"5", {"D14", "C12"}}}},
                 {"c_card", {"S2", "D7", "C9", "H4", "S11"}},
                 {"WinnerIndex", {3}},
                 {"MPSP_Data", {{"3", 1210000}, {"5", 200000}, {"0", 100000}}},
                 {"ReturnCard", {"C13", "H13", "S11", "C9", "D7"}},
                 {"WinnerRank", "K One Pair"},
                 {"PlayersAllMoney", {{"0", 100000}, {"3", 1210000}, {"4", 490000}, {"5", 200000}}}});
    std::vector<std::string> order;
    std::vector<std::string> piles;
    for (int i = 0; i < 60 * 30 && t.round_Type != core::Round_Type::Start; ++i) {
        frames();
        for (int k : {0, 3, 4})
            if (face_up(t, k) &&
                std::find(order.begin(), order.end(), "card " + std::to_string(k)) == order.end())
                order.push_back("card " + std::to_string(k));
        for (const auto& e : server.emitted)
            order.push_back(e.event);
        server.emitted.clear();
        if (piles.empty() && t.chipPilePoint->children().size() == 3)
            for (const core::Node* pile : t.chipPilePoint->children())
                piles.push_back(pile->name());
    }
    const std::vector<std::string> streets{"RankView", "card 0", "RankView", "card 3",
                                           "RankView", "card 4", "RankView"};
    ASSERT_GE(order.size(), streets.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 7), streets);
    EXPECT_EQ(count_sent("RoundStart"), 0);
    const core::CustomFunction chips(data);
    EXPECT_EQ(piles, (std::vector<std::string>{"chip_" + chips.ChipArtworkName(1210000),
                                               "chip_" + chips.ChipArtworkName(200000),
                                               "chip_" + chips.ChipArtworkName(100000)}));
    EXPECT_EQ(t.round_Type, core::Round_Type::Start);
    EXPECT_EQ(data.User_InGameChips, 100000);
    EXPECT_EQ(data.Other_Info.at(t.custom().Client_Index(3)).second, 1210000);
    EXPECT_EQ(data.Other_Info.at(t.custom().Client_Index(5)).second, 200000);
}

// The count of the street's money carries the fraction of each frame, so it ends at any frame
// rate; a label with no number counts from 0.
TEST_F(StreetEnd, TheStreetMoneyClearsAtAnyFrameRateFromAnEmptyLabel) {
    HoldemMainScript& t = start_hand();
    t.TableMoneyUI->set_text("");
    core::set_shown(local().tableMoenyParent, true);
    core::SequenceHandle clearing = t.sequences().start(t.TableMoneyAni(15000));
    frames(2000, 1.0 / 4000);
    EXPECT_FALSE(clearing.running());
    EXPECT_FALSE(local().tableMoenyParent->active_self());
}

} // namespace
} // namespace holdem::table::testing
