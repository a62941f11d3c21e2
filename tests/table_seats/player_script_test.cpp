/*
 * Tests the seat of the local player, whose stack lives in data.User_InGameChips and not in a map
 * of players. The counting calls show their first step before they return, then advance with each
 * loop tick, and finish on the exact stack. For blinds and wins the stored stack changes at the
 * end of the count; for button actions the caller has already stored it and passes the earlier
 * stack along. Other tests cover the chip sounds, the deal and turn of the cards, the thrown chips
 * and the reset between hands.
 */
#include "tests/table_seats/seat_fixture.h"

#include <cmath>

namespace holdem::table {
namespace {

using testing::frame_60;

class LocalSeat : public testing::SeatTable {
protected:
    // Fills the labels from the fixture's data, so each test starts with the name "me" and a stack
    // of 5,000 on show.
    LocalSeat() { player().InitParameter(); }
};

// One blind with its frame rate. The first label pins how large a single step is, the final one
// that the frame rate makes no difference to the result.
struct LocalBlindCase {
    std::int64_t amount;
    BlindKind kind;
    double fps;
    std::string first_label; // the name label after the first frame
    std::string final_label;
};

class LocalBlind : public LocalSeat, public ::testing::WithParamInterface<LocalBlindCase> {};

TEST_P(LocalBlind, TicksTheLastUnitsAndEndsOnTheExactAmounts) {
    const LocalBlindCase blind = GetParam();
    // The first step happens inside BlindMoneySetting and uses the length of the loop's last
    // frame, so one tick at the tested rate has to come before the call.
    loop.tick(1.0 / blind.fps);
    auto counting = player().BlindMoneySetting(blind.amount, blind.kind);
    EXPECT_EQ(text(player().nameLabel), blind.first_label);
    const int frames = run_to_end(counting, 1.0 / blind.fps);
    ASSERT_GE(frames, 0) << "the blind ends";
    EXPECT_EQ(text(player().nameLabel), blind.final_label);
    EXPECT_EQ(data.User_InGameChips, 5000 - blind.amount);
    EXPECT_EQ(text(player().moneyLabel), core::N0(5000 - blind.amount));
}

// With ByAmount the amount picks the label: 100 is BB, 50 is SB, and 150 is neither and leaves
// "me". PostBlind gives PB whatever the amount. At 10,000 fps the first step is 0.3 units and
// still shows 800; at 2 fps it would be 1000 units and is cut to the 100 that remain.
INSTANTIATE_TEST_SUITE_P(Blinds, LocalBlind,
                         ::testing::Values(
                             // 150 ticks from 0: 50 in the first frame at 60 fps.
                             LocalBlindCase{150, BlindKind::ByAmount, 60, "me", "me"},
                             LocalBlindCase{100, BlindKind::ByAmount, 60, "<color=#FF5E00>BB</color>  33",
                                            "<color=#FF5E00>BB</color>  100"},
                             LocalBlindCase{50, BlindKind::ByAmount, 60, "<color=#FF5E00>SB</color>  33",
                                            "<color=#FF5E00>SB</color>  50"},
                             // 1,000 ticks from 800.
                             LocalBlindCase{1000, BlindKind::PostBlind, 60, "<color=#1DDB16>PB</color>  850",
                                            "<color=#1DDB16>PB</color>  1,000"},
                             LocalBlindCase{1000, BlindKind::PostBlind, 10000,
                                            "<color=#1DDB16>PB</color>  800",
                                            "<color=#1DDB16>PB</color>  1,000"},
                             LocalBlindCase{100, BlindKind::ByAmount, 20000, "<color=#FF5E00>BB</color>  0",
                                            "<color=#FF5E00>BB</color>  100"},
                             LocalBlindCase{100, BlindKind::ByAmount, 2, "<color=#FF5E00>BB</color>  100",
                                            "<color=#FF5E00>BB</color>  100"}));

// The label of an amount depends on the room's blind: 150 is half of 300 here, while in the cases
// above it matched nothing. The count shows the stack falling, but the stored stack stays at 5000
// until the end, so code that reads it midway sees the old value.
TEST_F(LocalSeat, ABlindOf150CountsFromZeroAndTheStackDownWithIt) {
    data.Room_Blind = 300; // 150 is the small blind
    auto counting = player().BlindMoneySetting(150, BlindKind::ByAmount);
    EXPECT_EQ(text(player().nameLabel), "<color=#FF5E00>SB</color>  50") << "3000 a second: 50 a frame";
    EXPECT_EQ(text(player().moneyLabel), "4,950");
    loop.tick(frame_60);
    EXPECT_EQ(text(player().nameLabel), "<color=#FF5E00>SB</color>  83") << "the last 100 at 2000 a second";
    EXPECT_EQ(text(player().moneyLabel), "4,917");
    EXPECT_EQ(data.User_InGameChips, 5000) << "the stack is taken at the end";
    run_to_end(counting, frame_60);
    EXPECT_EQ(text(player().nameLabel), "<color=#FF5E00>SB</color>  150");
    EXPECT_EQ(data.User_InGameChips, 4850);
}

// 70 is neither the blind nor half of it. The missing label must not stop the count, which ends at
// 5000 - 70 = 4930.
TEST_F(LocalSeat, AnAmountThatIsNoBlindLeavesTheNameButCountsTheStack) {
    auto counting = player().BlindMoneySetting(70, BlindKind::ByAmount);
    loop.tick(frame_60);
    EXPECT_EQ(text(player().nameLabel), "me");
    EXPECT_NE(text(player().moneyLabel), "5,000");
    run_to_end(counting, frame_60);
    EXPECT_EQ(text(player().nameLabel), "me");
    EXPECT_EQ(text(player().moneyLabel), "4,930");
}

// The returned task is already finished, and a tick afterwards changes neither label nor stack.
TEST_F(LocalSeat, ABlindOfNothingDoesNothing) {
    player().InitParameter();
    EXPECT_FALSE(player().BlindMoneySetting(0, BlindKind::ByAmount).running());
    loop.tick(frame_60);
    EXPECT_EQ(text(player().nameLabel), "me");
    EXPECT_EQ(text(player().moneyLabel), "5,000");
    EXPECT_EQ(data.User_InGameChips, 5000);
}

// The buy-in is set to a different number so that a reset to it would show. InitParameter writes
// the label from the stored stack and clears Play.
TEST_F(LocalSeat, InitParameterKeepsTheStackTheServerSeated) {
    data.User_BuyInValue = 20000;
    data.User_InGameChips = 12345;
    player().Play = true;
    player().InitParameter();
    EXPECT_EQ(data.User_InGameChips, 12345);
    EXPECT_EQ(text(player().moneyLabel), "12,345");
    EXPECT_EQ(text(player().nameLabel), "me");
    EXPECT_FALSE(player().Play);
    EXPECT_FALSE(player().sitOutLabel->active_self());
}

// A bet, the stack it is measured against, and the sound expected for that share.
struct ShareCase {
    std::int64_t amount;
    std::int64_t stack;
    std::string sound;
};

class LocalChipSound : public LocalSeat, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(LocalChipSound, ByTheShareOfTheStack) {
    const ShareCase share = GetParam();
    data.User_InGameChips = share.stack;
    player().TableMoneyAction(share.amount, 0, TableMoneyKind::Bet);
    EXPECT_EQ(sounds_played(), std::vector<std::string>{share.sound});
    EXPECT_TRUE(player().tableMoenyParent->active_self());
    EXPECT_EQ(text(player().tableMoney), core::CustomFunction::Decimal_PString(double(share.amount)));
    // Unlike the opponent's seat, where the caller updates PreveChips, this seat records the bet
    // itself.
    EXPECT_EQ(player().BetMoney, share.amount);
}

// The limits lie between 33 and 34 percent and between 66 and 67 percent. A bet above the stack
// and a stack of 0 both give the largest sound, so an empty stack must not lead to a division by
// zero.
INSTANTIATE_TEST_SUITE_P(Shares, LocalChipSound,
                         ::testing::Values(ShareCase{33, 100, "Chip1"}, ShareCase{34, 100, "Chip2"},
                                           ShareCase{66, 100, "Chip2"}, ShareCase{67, 100, "Chip3"},
                                           ShareCase{5000, 100, "Chip3"}, ShareCase{1, 1'000'000, "Chip1"},
                                           ShareCase{1200, 0, "Chip3"}));

// The second argument is what already lies in front. 200 against 200 is ignored, as is 0, but a
// blind is shown even when it is below that value: 100 against 200.
TEST_F(LocalSeat, ABetNotAboveWhatLiesThereDoesNothingUnlessItIsABlind) {
    player().TableMoneyAction(200, 200, TableMoneyKind::Bet);
    player().TableMoneyAction(0, 0, TableMoneyKind::Bet);
    EXPECT_TRUE(sounds_played().empty());
    EXPECT_FALSE(player().tableMoenyParent->active_self());
    player().TableMoneyAction(100, 200, TableMoneyKind::Blind);
    EXPECT_EQ(sounds_played(), std::vector<std::string>{"Chip1"});
    EXPECT_EQ(text(player().tableMoney), "100");
}

// The last 200 units of 250 would start at 50, but 100 already lies there, so the count starts at
// 100. Starting lower would show an amount that was passed before.
TEST_F(LocalSeat, ACallWithin200OfThePreviousBetTicksFromIt) {
    data.User_InGameChips = 4850; // after the call
    auto counting = player().ButtonMoneyAction("CALL", "<color=#42A5F5>CHECK</color>",
                                               "<color=#42A5F5>CALL</color>", 250, 100, 0, 5000);
    // From 100: 150 to go, 3000 a second while more than 100 remain.
    EXPECT_EQ(text(player().nameLabel), "<color=#42A5F5>CALL</color>  150");
    EXPECT_EQ(text(player().moneyLabel), "4,950")
        << "the stack shown starts at 5000 + 100 - 100 and counts down";
    // The shown stack ends on 5000 + 100 - 250 = 4850, the value stored before the call, so the
    // label and the data agree.
    run_to_end(counting, frame_60);
    EXPECT_EQ(text(player().nameLabel), "<color=#42A5F5>CALL</color>  250");
    EXPECT_EQ(text(player().moneyLabel), "4,850");
}

// Of the two labels passed in, the raise takes the first and the call above takes the second. The
// count begins at 800, so its first step shows 850. At 5,000 fps a step is 0.6 units at most, and
// the end is still exact.
TEST_F(LocalSeat, ARaiseShowsTheWordChosenBeforeThePanelWithTheAmount) {
    data.User_InGameChips = 4000;
    auto counting = player().ButtonMoneyAction("RAISE", "<color=#CDDC39>RAISE</color>",
                                               "<color=#009688>BET</color>", 1000, 0, 2, 5000);
    EXPECT_EQ(text(player().nameLabel), "<color=#CDDC39>RAISE</color>  850");
    run_to_end(counting, 1.0 / 5000);
    EXPECT_EQ(text(player().nameLabel), "<color=#CDDC39>RAISE</color>  1,000");
    EXPECT_EQ(text(player().moneyLabel), "4,000");
}

// The label stays the same during the count and after it, with no amount added, while the stack
// still runs down to 0.
TEST_F(LocalSeat, AnAllInByTheFirstButtonShowsTheWordAlone) {
    data.User_InGameChips = 0;
    auto counting = player().ButtonMoneyAction("ALLIN", "", "<color=#FF9800>ALLIN</color>", 5000, 0, 0, 5000);
    loop.tick(frame_60);
    EXPECT_EQ(text(player().nameLabel), "<color=#FF9800>ALLIN</color>");
    run_to_end(counting, frame_60);
    EXPECT_EQ(text(player().nameLabel), "<color=#FF9800>ALLIN</color>");
    EXPECT_EQ(text(player().moneyLabel), "0");
}

// The fold flag is set before the call, which then finishes at once. The 500 is ignored and the
// label carries no amount.
TEST_F(LocalSeat, AFoldedPlayersActionOnlyGreysTheStackAndShowsTheLabel) {
    player().fold = true;
    auto counting = player().ButtonMoneyAction("CALL", "", "<color=#42A5F5>CALL</color>", 500, 0, 0, 5000);
    EXPECT_FALSE(counting.running());
    EXPECT_EQ(text(player().nameLabel), "<color=#42A5F5>CALL</color>");
    EXPECT_EQ(player().moneyLabel->color(), folded_colour);
    EXPECT_EQ(text(player().moneyLabel), "5,000") << "no count";
}

// A win of 2500 starts 2300 above the old stack and adds 50 in the first frame. The count alone
// would end at 3500; the final stack of 3600 passed as the first argument takes its place.
TEST_F(LocalSeat, AWinCountsTheStackUpAndEndsOnTheFinalStack) {
    data.User_InGameChips = 1000;
    auto counting = player().FinalMoneySetting(3600, 2500);
    EXPECT_EQ(text(player().moneyLabel), "3,350") << "from 1000 + 2300";
    run_to_end(counting, frame_60);
    EXPECT_EQ(data.User_InGameChips, 3600) << "the server's final stack, not the count";
    EXPECT_EQ(text(player().moneyLabel), "3,600");
}

TEST_F(LocalSeat, AWinOfNothingChangesNothing) {
    data.User_InGameChips = 1000;
    // Brings the label in line with the stack just changed, otherwise it would still read 5,000
    // and the last check would fail for another reason.
    player().InitParameter();
    EXPECT_FALSE(player().FinalMoneySetting(3600, 0).running());
    // A final stack of 0 also stops the win, even with an amount to count. Without that, the
    // stored stack would end at 0.
    EXPECT_FALSE(player().FinalMoneySetting(0, 500).running());
    run_for(0.5);
    EXPECT_EQ(data.User_InGameChips, 1000);
    EXPECT_EQ(text(player().moneyLabel), "1,000");
}

// Dirties the seat first, so each reset below is a visible change. Of a pair of cards one is often
// enough to dirty, because the loop at the end checks both.
TEST_F(LocalSeat, RestartClearsTheHand) {
    player().fold = true;
    player().BetMoney = 300;
    // This flag lives in the shared context and not in the seat, so Restart reaches beyond its own
    // fields here.
    context.BettingTimeOn = true;
    player().timerImage->set_fill_amount(0.7);
    player().myAction->set_enabled(true);
    player().nameBox->set_color(folded_colour);
    player().moneyLabel->set_color(folded_colour);
    player().handCard[0]->node().set_active(true);
    player().handCard[0]->node().child(0)->set_active(true);
    player().handCard[1]->set_color({0.4, 0.4, 0.4, 1});
    player().backCard[0]->node().set_active(true);
    player().backCard[1]->set_color({0.4, 0.4, 0.4, 1});
    player().tableMoenyParent->set_active(true);
    player().rank_Text->set_text("Flush");
    player().nameLabel->set_text("<color=#42A5F5>CALL</color>  300");

    player().Restart();

    EXPECT_FALSE(player().fold);
    EXPECT_EQ(player().BetMoney, 0);
    EXPECT_FALSE(context.BettingTimeOn);
    EXPECT_EQ(player().timerImage->fill_amount(), 0);
    EXPECT_FALSE(player().myAction->enabled());
    EXPECT_EQ(player().rankImage->node().scale(), (core::Vec3{0, 0, 1}));
    EXPECT_EQ(player().nameBox->color(), core::Color{});
    EXPECT_EQ(player().moneyLabel->color(), money_colour);
    EXPECT_EQ(text(player().moneyLabel), "5,000");
    EXPECT_EQ(text(player().nameLabel), "me");
    EXPECT_EQ(text(player().tableMoney), "0");
    EXPECT_FALSE(player().tableMoenyParent->active_self());
    EXPECT_EQ(text(player().rank_Text), "");
    EXPECT_FALSE(player().rank_Text->enabled());
    EXPECT_EQ(player().myTrunImg->sprite(), "spritebundle/turn_idle.png");
    EXPECT_FALSE(player().myTurn->active_self());
    EXPECT_FALSE(player().myTrunObj->active_self());
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(player().handCard[k]->node().active_self());
        EXPECT_FALSE(player().handCard[k]->node().child(0)->active_self());
        EXPECT_EQ(player().handCard[k]->color(), core::Color{});
        EXPECT_FALSE(player().backCard[k]->node().active_self());
        EXPECT_EQ(player().backCard[k]->color(), core::Color{});
    }
}

TEST_F(LocalSeat, TheFoldLookGreysThePortrait) {
    player().SetCharacterImageByFold(true);
    EXPECT_EQ(player().character_2D->color(), (core::Color{0.25, 0.25, 0.25, 1}));
    player().SetCharacterImageByFold(false);
    EXPECT_EQ(player().character_2D->color(), core::Color{});
}

// LCard goes to index 0 and RCard to index 1. The name is used twice, as the node's name and
// inside the sprite's path, so the hand can be read back from the nodes.
TEST_F(LocalSeat, TheDealShowsTheNamedCards) {
    player().CardSetting(Json{{"LCard", "S14"}, {"RCard", "D2"}});
    EXPECT_TRUE(player().handCard[0]->node().active_self());
    EXPECT_EQ(player().handCard[0]->node().name(), "S14");
    EXPECT_EQ(player().handCard[1]->node().name(), "D2");
    EXPECT_EQ(player().handCard[0]->sprite(), "spritebundle/Card_Option/Original/S14.png");
    EXPECT_EQ(player().handCard[1]->sprite(), "spritebundle/Card_Option/Original/D2.png");
}

// A card name becomes part of a sprite path, so a name that contains path parts leaves the card
// without a sprite.
TEST_F(LocalSeat, AnUnsafeCardNameLoadsNoPicture) {
    player().CardSetting(Json{{"LCard", "../../etc/passwd"}, {"RCard", "H10"}});
    EXPECT_EQ(player().handCard[0]->sprite(), "");
}

TEST_F(LocalSeat, TurningTheCardsNarrowsTheBacksThenWidensTheFaces) {
    for (auto& back : player().backCard)
        back->node().set_active(true);
    // Switched off beforehand, so that the checks below can tell that the rank text comes on when
    // the turn is over and not at half way.
    player().rank_Text->set_enabled(false);
    auto turning = player().SeeMyHandCard(4); // a quarter second each way
    // The faces start at width 0 and stay there while the backs narrow. The first step is made
    // within the call: at speed 4 a frame takes 4 / 60 = 0.067 off the width.
    EXPECT_EQ(player().handCard[0]->node().scale().x, 0);
    EXPECT_NEAR(player().backCard[0]->node().scale().x, 1 - 4 * frame_60, 1e-9);
    EXPECT_EQ(player().backCard[1]->node().scale().x, player().backCard[0]->node().scale().x);
    run_for(0.25 + frame_60);
    EXPECT_FALSE(player().backCard[0]->node().active_self());
    // The hidden backs get their full width back at once, otherwise they would be invisible the
    // next time they are shown.
    EXPECT_EQ(player().backCard[0]->node().scale(), (core::Vec3{1, 1, 1}));
    EXPECT_GT(player().handCard[0]->node().scale().x, 0);
    EXPECT_FALSE(player().rank_Text->enabled());
    EXPECT_GE(run_to_end(turning, frame_60), 0);
    for (auto& card : player().handCard)
        EXPECT_EQ(card->node().scale(), (core::Vec3{1, 1, 1}));
    EXPECT_TRUE(player().rank_Text->enabled());
}

// Follows one thrown chip from the seat to the pile. The chip changes its parent when it is
// thrown, so its start has to be converted into the space of the new parent or it would jump.
TEST_F(LocalSeat, ThrownChipsFlyToThePileAndStayThere) {
    context.IsTableChipTrans = true;
    auto throwing = player().MoveChipsObject(2000); // a fifth of the buy-in
    EXPECT_EQ(sounds_played(), std::vector<std::string>{"ChipMove"});
    ASSERT_EQ(flights->child_count(), 1u);
    // The reference is used again after the flight, which works because the chip stays a child of
    // the flights' node.
    core::Node& chip = *flights->child(0);
    EXPECT_EQ(chip.name(), "chip_9");
    EXPECT_EQ(player().total_Money_Temp->child_count(), 0u) << "moved under the flights' parent";
    // It starts at player (0,-400) + total_Money_Temp (0,60) in the canvas, (200,-340) in the space of
    // the flights' parent at (-200,0), and has made its first move of a sixth of the way (a frame
    // at twice the move speed 5) towards the pile at (200,100), give or take 10.
    EXPECT_NEAR(chip.position().x, 200, 2);
    // The first move brings y to about -266.7. The target may be off by 10, and a sixth of that is
    // 1.7, hence the tolerance of 2; at the end of the flight the full 10 counts and the tolerance
    // is 11.
    EXPECT_NEAR(chip.position().y, -340 + 440.0 / 6, 2);
    run_for(0.2);
    EXPECT_TRUE(context.IsTableChipTrans) << "still within the quarter second";
    // Together with the run before, 0.3 seconds have passed. The flag drops after a quarter
    // second, while the chip may still be moving, so it doesn't tell that the flight is over.
    run_for(0.1);
    EXPECT_FALSE(context.IsTableChipTrans);
    run_for(3);
    EXPECT_FALSE(throwing.running());
    // The pile stands at (0,100) in the canvas: (200,100) in the flights' space, give or take 10.
    EXPECT_NEAR(chip.position().x, 200, 11);
    EXPECT_NEAR(chip.position().y, 100, 11);
    EXPECT_EQ(flights->child_count(), 1u) << "the controller clears the flying chips";
}

// Only the badge's visibility is checked, just before and just after the full second; the task
// must also come to an end by itself.
TEST_F(LocalSeat, TheBetBadgeGoesAfterASecond) {
    player().tableMoenyParent->set_active(true);
    auto sweeping = player().MoveChipsCenter();
    run_for(0.95);
    EXPECT_TRUE(player().tableMoenyParent->active_self());
    run_for(0.1);
    EXPECT_FALSE(player().tableMoenyParent->active_self());
    EXPECT_GE(run_to_end(sweeping, frame_60), 0);
}

// Sets the text alone; whether the rank is visible is decided elsewhere, such as at the end of
// SeeMyHandCard.
TEST_F(LocalSeat, SetRankWritesTheHandName) {
    player().SetRank("Two Pair");
    EXPECT_EQ(text(player().rank_Text), "Two Pair");
}

} // namespace
} // namespace holdem::table
