// The hand's three ends on a shipped scene, after the hand start holdem-server played: the
// showdown with its piles, the fold-wins, the lone player, and one end at a time.
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "tests/table_screen/hand_fixture.h"

#include <map>

namespace holdem::table::testing {
namespace {

std::string card_sprite(const std::string& name) {
    return present::AssetBundleLoader::instance().GetAssetBundleSprite(name, true).value_or("");
}

std::string result_sprite(const std::string& name) {
    return present::AssetBundleLoader::instance()
        .GetAssetBundleSprite("GameResult/" + name, false)
        .value_or("");
}

// Seat 0 (local), 3, 4 and 5 in the hand; the board is out.
struct HandEnd : PlayedHand {
    HoldemMainScript& at_the_river() {
        HoldemMainScript& t = start_hand();
        const std::vector<std::string> board{"S2", "D7", "C9", "H4", "S14"};
        for (std::size_t k = 0; k < board.size(); ++k) {
            t.communityCard[k]->node().set_active(true);
            t.communityCard[k]->set_sprite(card_sprite(board[k]));
        }
        return t;
    }
    std::vector<std::string> action_types() const {
        std::vector<std::string> found;
        for (const Json& p : sent_payloads("ACTION"))
            found.push_back(p.at("ActionType").get<std::string>());
        return found;
    }
    core::Node& pile_point() { return *table->chipPilePoint; }
    std::string seat_money(int view_index) {
        return view_index == local_view ? local().moneyLabel->plain_text()
                                        : view(view_index).moneyLabel->plain_text();
    }
};

// Seats 4 and 5 split the main pot (the odd chip to 4), and seat 0 gets its uncalled bet back.
Json split_with_return() {
    return Json{{"PlayerIndex", 5},
                {"playerbet", "CALL"},
                {"user_betchip", 30000},
                {"PrevePlayerChip", 460000},
                {"TableChip", 100001},
                {"PlayersCard", {{"0", {"S10", "H6"}}, {"4", {"C3", "D5"}}, {"5", {"H3", "S5"}}}},
                {"WinnerIndex", {4, 5}},
                {"MPSP_Data", {{"4", 50001}, {"5", 50000}, {"0", 20000}}},
                {"ReturnCard", {"S2", "C3", "H4", "D5", "S14"}},
                {"WinnerRank", "5 Straight"},
                {"PlayersAllMoney", {{"0", 490000}, {"3", 495000}, {"4", 510001}, {"5", 510000}}}};
}

TEST_F(HandEnd, AShowdownPaysTwoWinnersThenReturnsTheUncalledBetFromThreePiles) {
    HoldemMainScript& t = at_the_river();
    const int four = t.custom().Client_Index(4);
    const int five = t.custom().Client_Index(5);
    deliver("GameEnd", split_with_return());
    frames();
    EXPECT_EQ(t.round_Type, core::Round_Type::End);
    EXPECT_EQ(data.Room_State, "End");
    // The piles come once the hands are up: one per receiver, in order.
    std::vector<core::NodeRef> piles;
    std::map<int, int> first_move;
    std::map<int, int> landed;
    for (int frame_no = 0; frame_no < 60 * 20 && t.round_Type != core::Round_Type::Start; ++frame_no) {
        frames();
        if (piles.empty() && pile_point().children().size() == 3)
            for (core::Node* pile : pile_point().children())
                piles.push_back(pile->ref());
        for (int n = 0; n < static_cast<int>(piles.size()); ++n) {
            if (!piles[n])
                continue;
            const auto at = piles[n]->position();
            if (!first_move.count(n) && (at.x != 0 || at.y != 0))
                first_move[n] = frame_no;
        }
        if (!landed.count(0) && seat_money(four) == "510,001")
            landed[0] = frame_no;
        if (!landed.count(1) && seat_money(five) == "510,000")
            landed[1] = frame_no;
        if (!landed.count(2) && seat_money(local_view) == "490,000")
            landed[2] = frame_no;
    }
    ASSERT_EQ(piles.size(), 3u);
    ASSERT_EQ(first_move.size(), 3u);
    ASSERT_EQ(landed.size(), 3u);
    // Both winners are paid alongside; the returned chips fly last.
    EXPECT_LT(first_move[0], landed[1]);
    EXPECT_GT(first_move[2], landed[0]);
    EXPECT_GT(first_move[2], landed[1]);
    EXPECT_EQ(data.Other_Info.at(four).second, 510001);
    EXPECT_EQ(data.Other_Info.at(five).second, 510000);
    EXPECT_EQ(data.User_InGameChips, 490000);
    // Two opponents won: two winner notices of type 3, none of type 2.
    EXPECT_EQ(action_types(), (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(view(four).rankImage->sprite(), result_sprite("Straight"));
    // The reset: piles gone, board down and back in place, ready for the next hand.
    EXPECT_EQ(t.round_Type, core::Round_Type::Start);
    EXPECT_TRUE(pile_point().children().empty());
    for (const auto& card : t.communityCard) {
        EXPECT_FALSE(card->node().active_self());
        EXPECT_EQ(card->node().position().y, 0);
    }
    EXPECT_FALSE(t.HandCardOpen);
    EXPECT_EQ(text("POTTableMoneyUI"), "0");
}

// The winning cards: the winners' hand cards and the board's among "ReturnCard" light up (the
// board's rise by 50), every other card is dimmed.
TEST_F(HandEnd, TheWinningCardsAreHighlightedAndTheRestDimmed) {
    HoldemMainScript& t = at_the_river();
    const int four = t.custom().Client_Index(4);
    const double flop_y = t.communityCard[0]->node().position().y;
    deliver("GameEnd", split_with_return());
    // The last action, the hands turned up: the cards light up some 2.2 s in.
    run_for(3);
    const core::Color white{1, 1, 1, 1};
    EXPECT_EQ(view(four).handCard[0]->color(), white);
    EXPECT_TRUE(view(four).handCard[0]->node().children().front()->active_self());
    EXPECT_NE(local().handCard[0]->color(), white);
    // S2, H4 and S14 are in the best hand; D7 and C9 are not.
    EXPECT_EQ(t.communityCard[0]->color(), white);
    EXPECT_EQ(t.communityCard[0]->node().position().y, flop_y + 50);
    EXPECT_TRUE(t.cardLight[0]->active_self());
    EXPECT_NE(t.communityCard[1]->color(), white);
    EXPECT_FALSE(t.cardLight[1]->active_self());
}

struct RankName {
    const char* rank;
    const char* name;
};

struct WinningHandNames : HandEnd, ::testing::WithParamInterface<RankName> {};

// "10" takes three characters, any other rank two; a royal flush always has one name.
TEST_P(WinningHandNames, TheRankLosesItsLeadingCard) {
    at_the_river();
    Json end = split_with_return();
    end["WinnerIndex"] = {0};
    end["MPSP_Data"] = {{"0", 100001}};
    end["WinnerRank"] = GetParam().rank;
    deliver("GameEnd", end);
    run_for(3);
    EXPECT_EQ(local().rankImage->sprite(), result_sprite(GetParam().name));
    EXPECT_FALSE(result_sprite(GetParam().name).empty());
    // The banner over the board names it too, until the reset.
    EXPECT_TRUE(shown("resultBanner"));
    EXPECT_EQ(node("resultImage").get<core::Image>()->sprite(), result_sprite(GetParam().name));
    run_for(15);
    EXPECT_FALSE(shown("resultBanner"));
    // The local seat won: one notice of type 2.
    EXPECT_EQ(action_types(), std::vector<std::string>{"2"});
}

INSTANTIATE_TEST_SUITE_P(Ranks, WinningHandNames,
                         ::testing::Values(RankName{"10 Flush", "Flush"}, RankName{"K Two Pair", "Two Pair"},
                                           RankName{"A Royal Straight Flush", "Royal Straight Flush"},
                                           RankName{"10 Royal Flush", "Royal Straight Flush"}));

struct FoldWin {
    const char* name;
    int last_actor;
    bool with_word;
    int winner;
    // The local stack after the hand, and whether the local seat sent the winner's notice.
    std::int64_t local_stack;
    bool local_notice;
};

struct FoldWins : HandEnd, ::testing::WithParamInterface<FoldWin> {};

// The local stack takes "PrevePlayerChip" only when the local seat acted last: an opponent's
// last action without its word must not give the local seat that opponent's stack.
TEST_P(FoldWins, TheWinnerTakesThePotAndOnlyTheLastActorsStackChanges) {
    const FoldWin c = GetParam();
    HoldemMainScript& t = start_hand();
    Json end{{"PlayerIndex", c.last_actor},
             {"user_betchip", 10000},
             {"PrevePlayerChip", 480000},
             {"TableChip", 35000},
             {"WinnerIndex", c.winner},
             {"MPSP_Data", {{std::to_string(c.winner), 35000}}},
             {"PlayersAllMoney",
              {{"0", c.winner == 0 ? 525000 : 480000}, {"3", 495000}, {"4", 490000}, {"5", 515000}}}};
    if (c.with_word)
        end["playerbet"] = "FOLD";
    deliver("FoldEnd", end);
    run_for(12);
    EXPECT_EQ(t.round_Type, core::Round_Type::Start);
    EXPECT_EQ(data.User_InGameChips, c.local_stack);
    EXPECT_EQ(action_types().size(), c.local_notice ? 1u : 0u);
    if (c.winner != 0) {
        EXPECT_EQ(data.Other_Info.at(t.custom().Client_Index(c.winner)).second, 515000);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldWins,
                         ::testing::Values(FoldWin{"LocalWinsOverAFold", 5, true, 0, 525000, true},
                                           FoldWin{"LocalWinsWordMissing", 5, false, 0, 525000, true},
                                           FoldWin{"LocalFoldsOpponentWins", 0, true, 5, 480000, false},
                                           FoldWin{"OpponentWinsWordMissing", 3, false, 5, 500000, false}),
                         [](const ::testing::TestParamInfo<FoldWin>& info) { return info.param.name; });

// Without a pile in the middle the opponent's win skips the flight and still takes its stack.
TEST_F(HandEnd, AFoldWinWithoutAPileStillUpdatesTheStack) {
    HoldemMainScript& t = start_hand();
    t.chipPile.chipPilePoint = core::NodeRef();
    deliver("FoldEnd", Json{{"PlayerIndex", 0},
                            {"playerbet", "FOLD"},
                            {"PrevePlayerChip", 490000},
                            {"TableChip", 35000},
                            {"WinnerIndex", 5},
                            {"PlayersAllMoney", {{"0", 490000}, {"5", 515000}}}});
    run_for(12);
    EXPECT_EQ(data.Other_Info.at(t.custom().Client_Index(5)).second, 515000);
    EXPECT_TRUE(action_types().empty());
}

// A player leaving mid-street leaves one: the street end stops, the lone player takes the pot,
// and an end arriving meanwhile is logged and not started.
TEST_F(HandEnd, ALonePlayerEndStopsTheStreetEndAndTakesNoSecondEnd) {
    HoldemMainScript& t = start_hand();
    const int four = t.custom().Client_Index(4);
    const int members = data.Room_CurMember;
    deliver("RoundEnd", Json{{"playerbet", "CHECK"},
                             {"PlayerIndex", 4},
                             {"user_betchip", 10000},
                             {"PlayerChip", 490000},
                             {"TableChip", 40000},
                             {"RoomState", "Flop"},
                             {"RoundState", "Flop"},
                             {"c_card", {"S2", "D7", "C9"}}});
    run_for(0.5);
    deliver(
        "DisConnect",
        Json{{"Index", 4}, {"WinnerIndex", 0}, {"TotalMoney", 40000}, {"PlayersAllMoney", {{"0", 530000}}}});
    frames();
    EXPECT_EQ(data.Other_Info.count(four), 0u);
    EXPECT_EQ(data.Room_CurMember, members - 1);
    EXPECT_EQ(view(four).myIndex, -1);
    deliver("FoldEnd",
            Json{{"PlayerIndex", 3}, {"playerbet", "FOLD"}, {"TableChip", 40000}, {"WinnerIndex", 5}});
    EXPECT_TRUE(logged("table: FoldEnd while the hand's end runs; not started"));
    run_for(12);
    EXPECT_EQ(count_sent("RoundStart"), 0);
    EXPECT_EQ(data.User_InGameChips, 530000);
    EXPECT_EQ(t.round_Type, core::Round_Type::Start);
}

// A leaver without a winner is taken off its seat and the hand goes on; the last one but the
// local player sends the dealer button to its resting place once the table is clear.
TEST_F(HandEnd, ALeaverLeavesItsSeatEmptyAndTheHandGoesOn) {
    HoldemMainScript& t = start_hand();
    const int three = t.custom().Client_Index(3);
    data.Room_CurMember = 2;
    t.IsRoomTableClear = true;
    const auto button_before = t.dealerChip->position();
    deliver("DisConnect", Json{{"Index", 3}});
    run_for(2);
    EXPECT_EQ(data.Other_Info.count(three), 0u);
    EXPECT_EQ(data.Room_CurMember, 1);
    EXPECT_EQ(view(three).myIndex, -1);
    EXPECT_FALSE(view(three).information->active_self());
    EXPECT_TRUE(view(three).emtpyInfo->active_self());
    EXPECT_EQ(t.round_Type, core::Round_Type::Pre_Flop);
    EXPECT_NE(t.dealerChip->position(), button_before);
}

// Seats of the table size or more address no view: a leaver there is ignored even with a winner,
// and a showdown's list naming one pays the others.
TEST_F(HandEnd, SeatsBeyondTheTableAddressNoView) {
    HoldemMainScript& t = at_the_river();
    const int members = data.Room_CurMember;
    deliver("DisConnect", Json{{"Index", 7}, {"WinnerIndex", 0}, {"TotalMoney", 40000}});
    frames();
    EXPECT_EQ(data.Room_CurMember, members);
    EXPECT_NE(t.round_Type, core::Round_Type::End);
    Json end = split_with_return();
    end["WinnerIndex"] = {4, 9};
    end["MPSP_Data"] = {{"4", 50001}, {"9", 50000}, {"0", 20000}};
    end["PlayersCard"]["9"] = {"H3", "S5"};
    deliver("GameEnd", end);
    run_for(20);
    EXPECT_EQ(t.round_Type, core::Round_Type::Start);
    EXPECT_EQ(data.Other_Info.at(t.custom().Client_Index(4)).second, 510001);
    EXPECT_EQ(data.User_InGameChips, 490000);
}

// A whole hand as holdem-server played it (test deck, bots thinking 0.1 s): the joiner folds its
// first turn and the bots check it down. The server does not wait for a folded player's street
// ends, so each street end cuts the last one short; the board still comes out whole, and the
// showdown settles every stack as the server did.
struct RecordedHand {
    PlayedTable table;
    const char* recording;
};

struct RecordedHands : HandEnd, ::testing::WithParamInterface<RecordedHand> {};

TEST_P(RecordedHands, ARecordedHandPlaysToItsShowdown) {
    HoldemMainScript& t = open_played_table(false, GetParam().table);
    const test_support::Recording hand = recording(GetParam().recording);
    server.play(hand);
    int board_shown = 0;
    for (int i = 0; i < 60 * 30 && !server.finished(); ++i) {
        frames();
        if (t.playState == core::PLAYSTATE_Type::BETTING)
            t.OnClickActionButton(0);
    }
    ASSERT_TRUE(server.finished()) << server.waiting_for();
    const Json& end = hand.steps.back().payload;
    for (int i = 0; i < 60 * 20 && t.round_Type != core::Round_Type::Start; ++i) {
        frames();
        int face_up = 0;
        for (const auto& card : t.communityCard)
            face_up += card->node().active_self() && card->node().scale().x >= 1;
        board_shown = std::max(board_shown, face_up);
    }
    EXPECT_EQ(board_shown, 5);
    EXPECT_EQ(t.round_Type, core::Round_Type::Start);
    for (const auto& [seat, stack] : end.at("PlayersAllMoney").items()) {
        SCOPED_TRACE("seat " + seat);
        const int k = t.custom().Client_Index(std::stoi(seat));
        if (k == local_view)
            EXPECT_EQ(data.User_InGameChips, stack.get<std::int64_t>());
        else
            EXPECT_EQ(data.Other_Info.at(k).second, stack.get<std::int64_t>());
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, RecordedHands,
                         ::testing::Values(RecordedHand{six_seats, "hand_6.json"},
                                           RecordedHand{nine_seats, "hand_9.json"}),
                         [](const ::testing::TestParamInfo<RecordedHand>& info) {
                             return std::to_string(info.param.table.seats) + "Seats";
                         });

} // namespace
} // namespace holdem::table::testing
