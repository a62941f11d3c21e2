// The start of a hand: "All Ready" to the blinds, the deal and "GameStart".
#include "client/core/scene/components/toggle.h"
#include "client/core/util/money_text.h"
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

// Six seats: the local player in seat 0 with 100,000; opponents in seats 1 (view 0), 3 (view 2)
// and 4 (view 3).
struct HandFixture : TableFixture {
    // Builds every test's starting table. The PlayerList packets are settled before sent packets
    // and hook calls are cleared, so a test sees just what its own events cause. The local seat is
    // skipped in the list. With local 0, an opponent's view is its seat less one: seat 3 is view
    // 2.
    HoldemMainScript& seated(int seats = 6, int local = 0) {
        HoldemMainScript& t = open(seats, local);
        for (int seat : {1, 3, 4})
            if (seat != local)
                deliver("PlayerList", entry(seat, "P" + std::to_string(seat), 50000, 4));
        deliver("PlayerList", list_end());
        settle();
        clear_sent();
        hook_calls.clear();
        return t;
    }
    // Makes the server's "Set Blind" event. posted lists the seats that post a blind out of turn.
    // A null money gets the default stacks, while an explicit object, even an empty one, is passed
    // on as given.
    static Json blinds(int dealer, int small, int big, Json posted = Json::array(), Json money = Json()) {
        if (money.is_null())
            money = Json{{"0", 100000}, {"1", 50000}, {"3", 50000}, {"4", 50000}};
        return Json{{"UserMoney", money}, {"Dealer", dealer}, {"BBlind", big},       {"SBlind", small},
                    {"BlindMoney", 2000}, {"PBlind", posted}, {"Blind", "1000/2000"}};
    }
    // The order matters: a "Set Blind" that arrives before "All Ready" has made the client ask for
    // it is ignored, so sending the two the other way round would charge nothing.
    void all_ready_and_blinds(const Json& event) {
        deliver("All Ready");
        deliver("Set Blind", event);
    }
};

// IsAllready stays set after the first event, and the repeated "All Ready" adds no second request.
// The seat index goes out as the string "0", not as a number.
TEST_F(HandFixture, AllReadyAsksForTheBlindsOnce) {
    HoldemMainScript& t = seated();
    deliver("All Ready");
    deliver("All Ready");
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"Set Blind"}));
    EXPECT_EQ(server.emitted[0].payload, (Json{{"RoomID", "Free6.1"}, {"Index", "0"}}));
    EXPECT_TRUE(t.IsAllready);
}

// Room_Type is set again after seated() so that it surely reads "Tournament" when "All Ready"
// arrives, whatever opening the table did to it. The order of the three packets is part of the
// check.
TEST_F(HandFixture, ATournamentTableAlsoAsksForTheRankAndTheBlindLevel) {
    data.Room_Type = "Tournament";
    seated();
    data.Room_Type = "Tournament";
    deliver("All Ready");
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"Set Blind", "ReturnMyRank", "Tournament_BlindUpGo"}));
    EXPECT_EQ(data.GameCount, 1);
    EXPECT_TRUE(data.FeedBackSet);
}

// Without an "All Ready" first, the event must leave no trace: no "CardSetting" goes out, no
// dealer or blind views are recorded and no chips are put in front of the small blind.
TEST_F(HandFixture, SetBlindBeforeTheClientAskedIsIgnored) {
    HoldemMainScript& t = seated();
    deliver("Set Blind", blinds(0, 1, 3));
    settle();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(t.DOB_List.empty());
    EXPECT_EQ(view(0).PreveChips, 0);
}

// DOB_List holds views in the order dealer, big blind, small blind: seats 0, 3 and 1 become
// local_view, 2 and 0. PreveChips is read after settling, while the pot and name labels are read
// two seconds later. The pot is 1,000 + 2,000 = 3,000, and seat 3 keeps 50,000 - 2,000 = 48,000.
TEST_F(HandFixture, OpponentBlindsAreChargedAndThePotCountsThemUp) {
    HoldemMainScript& t = seated();
    all_ready_and_blinds(blinds(0, 1, 3));
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"Set Blind", "CardSetting"}));
    EXPECT_EQ(t.DOB_List, (std::vector<int>{local_view, 2, 0}));
    EXPECT_EQ(data.Room_Blind, 2000);
    EXPECT_EQ(view(0).PreveChips, 1000);
    EXPECT_EQ(view(2).PreveChips, 2000);
    EXPECT_EQ(text("sB"), "Small Blind : 1000");
    EXPECT_EQ(text("bB"), "Big Blind : 2000");
    EXPECT_EQ(t.actionString, (std::array<std::string, 3>{"FOLD", "CHECK", "BET"}));
    EXPECT_EQ(t.actionButtonSprites, (std::array<std::string, 3>{"action_6", "action_5", "action_7"}));
    EXPECT_TRUE(shown("checkFoldToggle_"));
    EXPECT_TRUE(shown("checkCallToggle_"));
    EXPECT_TRUE(shown("POTBadge"));
    run_for(2);
    EXPECT_EQ(text("POTTableMoneyUI"), "3,000");
    EXPECT_EQ(view(0).nameLabel->text(), "<color=#FF5E00>SB</color>  1,000");
    EXPECT_EQ(view(2).nameLabel->text(), "<color=#FF5E00>BB</color>  2,000");
    EXPECT_EQ(data.Other_Info.at(2).second, 48000);
    // The button moved to the local seat's place.
    EXPECT_EQ(node("dealerChip").position(), node("dealerChipPoints_0").position());
}

// The local seat's bet is kept in the table's PrevChips and its stack in User_InGameChips, not in
// a view or Other_Info as for opponents. The stack falls from 100,000 to 98,000, and seat 1's
// small blind brings the pot to 3,000.
TEST_F(HandFixture, ALocalBigBlindIsChargedOnItsOwnSeat) {
    HoldemMainScript& t = seated();
    all_ready_and_blinds(blinds(3, 1, 0));
    EXPECT_EQ(t.PrevChips, 2000);
    EXPECT_TRUE(local().tableMoenyParent->active_self());
    EXPECT_EQ(t.actionString, (std::array<std::string, 3>{"FOLD", "CHECK", "BET"}));
    run_for(2);
    EXPECT_EQ(local().nameLabel->text(), "<color=#FF5E00>BB</color>  2,000");
    EXPECT_EQ(data.User_InGameChips, 98000);
    EXPECT_EQ(text("POTTableMoneyUI"), "3,000");
}

// The event carries just the big blind amount as a number, BlindMoney 2000, and the small blind is
// charged as 1,000, leaving 99,000 of the local 100,000.
TEST_F(HandFixture, ALocalSmallBlindPaysHalf) {
    HoldemMainScript& t = seated();
    all_ready_and_blinds(blinds(3, 0, 1));
    EXPECT_EQ(t.PrevChips, 1000);
    run_for(2);
    EXPECT_EQ(local().nameLabel->text(), "<color=#FF5E00>SB</color>  1,000");
    EXPECT_EQ(data.User_InGameChips, 99000);
}

// A posted blind out of turn that is also the small blind is charged once, as the post.
TEST_F(HandFixture, APostedBlindThatIsAlsoTheSmallBlindIsChargedOnce) {
    // The post costs a full big blind, so the pot is 2,000 from the posting seat plus 2,000 from
    // seat 3. Charging the small blind as well would make it 5,000. Seat 1 tests the opponent path
    // and seat 0 the local one.
    struct Case {
        int posting_seat;
        std::int64_t pot;
    };
    for (const Case c : {Case{1, 4000}, Case{0, 4000}}) {
        SCOPED_TRACE(c.posting_seat);
        HoldemMainScript& t = seated();
        all_ready_and_blinds(blinds(4, c.posting_seat, 3, Json::array({c.posting_seat})));
        run_for(2);
        EXPECT_EQ(text("POTTableMoneyUI"), core::N0(c.pot));
        if (c.posting_seat == 0) {
            EXPECT_EQ(t.PrevChips, 2000);
            EXPECT_EQ(data.User_InGameChips, 98000);
            EXPECT_EQ(local().nameLabel->text(), "<color=#1DDB16>PB</color>  2,000");
        } else {
            EXPECT_EQ(view(0).PreveChips, 2000);
            EXPECT_EQ(view(0).nameLabel->text(), "<color=#1DDB16>PB</color>  2,000");
        }
        // The fixture's data outlives each reopened table, so the local stack is put back to
        // 100,000 before another case can charge it.
        data.User_InGameChips = 100000;
    }
}

// The snapshot already puts 2,000 in front of seat 3. The later "Set Blind" must then add just
// seat 1's 1,000 to the pot, leave seat 3's stack at 50,000 and not write the big blind label.
TEST_F(HandFixture, ABigBlindRestoredByASnapshotIsNotChargedAgain) {
    HoldemMainScript& t = seated();
    deliver("RoomSetting", Json{{"RoomState", "AllReady"},
                                {"UserState", {{"0", "Playing"}}},
                                {"UserBettingMoney", {{"3", 2000}}},
                                {"UserAction", Json::object()},
                                {"Timer_State", false},
                                {"RoomBlind", {{"DB", 0}}}});
    all_ready_and_blinds(blinds(0, 1, 3));
    run_for(2);
    EXPECT_EQ(text("POTTableMoneyUI"), "1,000");
    EXPECT_EQ(data.Other_Info.at(2).second, 50000);
    EXPECT_EQ(text("bB"), "");
    (void)t;
}

TEST_F(HandFixture, TheStackListRunsFromTheLargestStackDown) {
    HoldemMainScript& t = seated();
    // Seat 3 (view 2) has 2,500 in front of it from a restored snapshot.
    view(2).PreveChips = 2500;
    // Seat 3 counts 48,000 + 2,500 = 50,500 and so passes seat 4's 50,000, and seat 1's 49,000.2
    // rounds up to 49,001. The small blind of this same event is not added to seat 1. Keys that
    // are no seat of this table, and seat 2's text amount, must drop out without disturbing the
    // others.
    all_ready_and_blinds(blinds(0, 1, 3, Json::array(),
                                Json{{"0", 100000},
                                     {"1", 49000.2},
                                     {"3", 48000},
                                     {"4", 50000},
                                     {"9", 1},
                                     {"x", 5},
                                     {"-1", 7},
                                     {"2", "lots"}}));
    // Slots: 0 the local seat, view + 1 for the others; stacks rounded up plus what is in front.
    EXPECT_EQ(t.userMoneyList, (std::vector<SeatMoney>{{0, 100000}, {3, 50500}, {4, 50000}, {1, 49001}}));
}

TEST_F(HandFixture, AntesAreTakenFromEverySeatedOpponent) {
    struct Case {
        const char* event;
        bool ante_table;
        bool taken;
    };
    // The spelling decides: "SetAnte" counts only where Room_IsAnte is set, "Set Ante" counts even
    // without it, and "Set ANTE" matches neither, so it does nothing even on an ante table.
    const Case cases[] = {{"SetAnte", true, true},
                          {"SetAnte", false, false},
                          {"Set Ante", false, true},
                          {"Set ANTE", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event + std::string(c.ante_table ? " on an ante table" : ""));
        data.Room_IsAnte = c.ante_table;
        seated();
        // Chips left in front of an opponent show whether the ante ran: taking it clears them to 0
        // and throws one chip node for each of the three opponents, while an ignored event leaves
        // the 500 alone.
        view(0).PreveChips = 500;
        deliver(c.event);
        frames();
        EXPECT_EQ(node("throwingChipsParent").child_count(), c.taken ? 3u : 0u);
        EXPECT_EQ(view(0).PreveChips, c.taken ? 0 : 500);
    }
}

// Adds the deal to the seated table. Tests that check the packets of the deal itself settle and
// clear the blinds' packets first, since "Set Blind" and "CardSetting" requests would otherwise be
// counted too.
struct DealFixture : HandFixture {
    // The two hole cards are included only when the local player is in the hand. The order lists
    // server seats, not views.
    static Json deal(bool plays, Json order) {
        Json d{{"IsPlay", plays}, {"List", std::move(order)}};
        if (plays) {
            d["LCard"] = "H14";
            d["RCard"] = "D9";
        }
        return d;
    }
    // The time from the deal event to "GameStart" leaving the queue.
    double time_to_game_start() {
        // Measures scaled time, the clock the expected waits are given in. The loop is bounded, so
        // a "GameStart" that is not sent ends in a failed check and not in a hang.
        const double start = loop.time().scaled_time();
        for (int i = 0; i < 1000 && count_sent("GameStart") == 0; ++i)
            frames();
        return loop.time().scaled_time() - start;
    }
};

TEST_F(DealFixture, CardsAreThrownTwiceRoundInDealingOrderAndGameStartFollowsTheLastWait) {
    HoldemMainScript& t = seated();
    all_ready_and_blinds(blinds(0, 1, 3));
    settle();
    clear_sent();
    deliver("CardSetting", deal(true, Json::array({1, 3, 4, 0})));
    // Play is checked straight after delivery: the local player counts as dealt in from the event
    // on, not from the end of the throwing.
    EXPECT_TRUE(local().Play);
    // 3 throws and a pause; 3 throws, the last flight awaited (a quarter second at speed 2),
    // a pause and half a second more; then one frame to leave the queue.
    const double expected = 4 * 0.1 + 0.2 + 3 * 0.1 + 0.25 + 0.2 + 0.5;
    // The sum is 0.4 + 0.2 + 0.3 + 0.25 + 0.2 + 0.5 = 1.85 seconds. Four frames of slack either
    // way absorb the rounding of each wait to whole frames.
    EXPECT_NEAR(time_to_game_start(), expected, 4 * frame);
    // Each pair is a view and a round. Seats 1, 3, 4, 0 map to views 0, 2, 3 and local_view, and
    // the whole circle gets its first card before anyone gets a second.
    EXPECT_EQ(t.thrown(),
              (std::vector<std::pair<int, int>>{
                  {0, 1}, {2, 1}, {3, 1}, {local_view, 1}, {0, 2}, {2, 2}, {3, 2}, {local_view, 2}}));
    EXPECT_EQ(sent(), (std::vector<std::string>{"GameStart"}));
    for (int k : {0, 2, 3}) {
        EXPECT_TRUE(view(k).receivedBackCard[0]->active_self()) << k;
        EXPECT_TRUE(view(k).receivedBackCard[1]->active_self()) << k;
    }
    // View 1 belongs to seat 2, which is empty and not in the dealing order, so no card back may
    // show there.
    EXPECT_FALSE(view(1).receivedBackCard[0]->active_self());
    EXPECT_FALSE(shown("backCardForPlayerHandCard"));
    // Without the squeeze the cards turn over and the overlay never opens.
    EXPECT_FALSE(shown("dragCanvas"));
    EXPECT_EQ(local().handCard[0]->sprite(), "spritebundle/Card_Option/Original/H14.png");
    // The cards turn over after "GameStart" has gone out, so the faces and the hidden backs are
    // checked a second later. The scale must be exactly 1 again, not some value from the middle of
    // the turn.
    run_for(1);
    EXPECT_TRUE(local().handCard[0]->node().active_self());
    EXPECT_EQ(local().handCard[1]->node().scale(), (core::Vec3{1, 1, 1}));
    EXPECT_FALSE(local().backCard[0]->node().active_self());
    EXPECT_TRUE(shown("checkFoldToggle_"));
}

TEST_F(DealFixture, AFlyingCardTravelsFromTheDealerToTheSeat) {
    seated();
    all_ready_and_blinds(blinds(0, 1, 3));
    deliver("CardSetting", deal(false, Json::array({3})));
    core::Node& card = node("backCardForOtherPlayersHandCard_2");
    EXPECT_TRUE(card.active_self());
    EXPECT_EQ(card.position(), node("startPoint").position());
    frames(6);
    const core::Vec3 half_way = card.position();
    const core::Vec3 seat = node("otherPlayer_2").position();
    const core::Vec3 start = node("startPoint").position();
    // The distance along both axes together must exceed 1 from either end, which shows that the
    // card is under way and has not jumped to the seat.
    EXPECT_GT(std::abs(half_way.x - start.x) + std::abs(half_way.y - start.y), 1);
    EXPECT_GT(std::abs(half_way.x - seat.x) + std::abs(half_way.y - seat.y), 1);
    // The flight takes a quarter second at speed 2; the second round throws after 0.3 s.
    frames(10);
    EXPECT_FALSE(card.active_self());
    EXPECT_TRUE(view(2).receivedBackCard[0]->active_self());
}

TEST_F(DealFixture, APlayerNotInTheHandSeesTheDealAndSendsNoGameStart) {
    HoldemMainScript& t = seated();
    all_ready_and_blinds(blinds(0, 1, 3));
    settle();
    clear_sent();
    deliver("CardSetting", deal(false, Json::array({1, 3})));
    // Three seconds outlast even the 1.85 seconds a four-seat deal needs, so an absent "GameStart"
    // means it was not sent, not that it is still waiting.
    run_for(3);
    EXPECT_FALSE(local().Play);
    EXPECT_EQ(t.thrown().size(), 4u);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(local().handCard[0]->node().active_self());
}

// "GameStart" moves the table on to Pre_Flop, and a deal that comes late must then start neither
// the throwing nor a second "GameStart".
TEST_F(DealFixture, ADealAfterPreFlopBeganIsIgnored) {
    HoldemMainScript& t = seated();
    deliver("GameStart", Json{{"playerbet", ""}, {"PlayerIndex", -99}, {"Index", 1}});
    deliver("CardSetting", deal(true, Json::array({1, 0})));
    run_for(3);
    EXPECT_TRUE(t.thrown().empty());
    EXPECT_EQ(count_sent("GameStart"), 0);
}

// A six-seat table has seats 0 to 5, so -1, 6 and 99 are dropped and the rest keep their order.
// The deal also runs here without any blinds before it.
TEST_F(DealFixture, SeatsOutsideTheTableAreLeftOutOfTheDeal) {
    HoldemMainScript& t = seated();
    deliver("CardSetting", deal(false, Json::array({1, -1, 6, 99, 3})));
    run_for(3);
    EXPECT_EQ(t.thrown(), (std::vector<std::pair<int, int>>{{0, 1}, {2, 1}, {0, 2}, {2, 2}}));
}

TEST_F(DealFixture, WithTheSqueezeTheOverlayOpensOnTheBigCards) {
    data.clientSaveData->usingCardFanning = true;
    seated();
    deliver("CardSetting", deal(true, Json::array({1, 0})));
    // The big card faces are set as soon as the deal arrives, but the overlay stays closed until
    // the throwing is over.
    EXPECT_EQ(node("myCardEff_0").get<core::Image>()->sprite(),
              "spritebundle/Card_Option/Original/BIG/H14.png");
    EXPECT_EQ(node("myCardEff_1").get<core::Image>()->sprite(),
              "spritebundle/Card_Option/Original/BIG/D9.png");
    EXPECT_FALSE(shown("dragCanvas"));
    EXPECT_GT(time_to_game_start(), 1);
    EXPECT_TRUE(shown("dragCanvas"));
    // The back and both big cards start on one spot, so the back covers the faces when the overlay
    // opens.
    EXPECT_EQ(node("backCard").position(), node("myCardEff_0").position());
    EXPECT_EQ(node("myCardEff_1").position(), node("myCardEff_0").position());
    // The hole cards stay face down under the overlay.
    EXPECT_TRUE(local().handCard[0]->node().active_self());
    EXPECT_TRUE(local().backCard[0]->node().active_self());
}

TEST_F(DealFixture, GameStartBeginsPreFlopBetting) {
    HoldemMainScript& t = seated();
    // An empty playerbet with PlayerIndex -99 means that nobody has acted yet. The event just
    // names seat 4 as next to act, with the big blind as the amount to match.
    const Json first_turn{{"playerbet", ""},   {"PlayerIndex", -99}, {"user_betchip", 2000},
                          {"TopMoney", 2000},  {"PlayerChip", 0},    {"UserMoney", Json::object()},
                          {"TableChip", 3000}, {"Index", 4}};
    // Starts from 1 to show that the first turn moves IsTournamenting on to 3.
    data.IsTournamenting = 1;
    deliver("GameStart", first_turn);
    EXPECT_EQ(t.round_Type, core::Round_Type::Pre_Flop);
    EXPECT_EQ(data.Room_State, "Pre_Flop");
    EXPECT_EQ(data.IsTournamenting, 3);
    ASSERT_EQ(hooks_called(), (std::vector<std::string>{"Betting"}));
    // The betting code gets the server's event unchanged, so it must cope with the -99 itself.
    EXPECT_EQ(hook_calls[0].payload, first_turn);
    EXPECT_TRUE(t.curPanel.get() == &node("bettingPanel"));
}

} // namespace
} // namespace holdem::table::testing
