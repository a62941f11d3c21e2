/*
 * Runs an opponent's seat through a hand on a simulated frame loop and compares labels, sounds,
 * flying chips and the stack in data.Other_Info. An action first waits for its animation, then
 * counts the amount up and the stack down together, and at the end takes over the stack the server
 * sent. The count looks the player up in Other_Info, so an entry that is missing or disappears
 * midway changes what gets written. PreveChips holds what already lies in front of the seat and
 * links one action to the next.
 */
#include "tests/table_seats/seat_fixture.h"

namespace holdem::table {
namespace {

using testing::action_clip_seconds;
using testing::frame_60;

class OpponentSeat : public testing::SeatTable {
protected:
    OpponentSeat() {
        // The entry has to exist before OtherSet, which takes the name and stack from it. The
        // information node is switched on because a seat that isn't shown skips the wait for its
        // animation.
        data.Other_Info[0] = {"alice", 3000};
        other(0).OtherSet(0, 3, 8);
        other(0).information->set_active(true);
    }
    OtherPlayerScript& alice() { return other(0); }
    // Throws if the entry is gone, so tests that erase the player check contains() instead.
    std::int64_t alice_chips() { return data.Other_Info.at(0).second; }
};

TEST_F(OpponentSeat, OtherSetShowsTheEntry) {
    EXPECT_EQ(alice().myIndex, 0);
    EXPECT_EQ(alice().origin_Index, 3);
    EXPECT_EQ(text(alice().nameLabel), "alice");
    EXPECT_EQ(text(alice().moneyLabel), "3,000");
    EXPECT_FALSE(alice().percent->enabled());
}

TEST_F(OpponentSeat, TheVoiceIsFemaleAboveCharacterSix) {
    for (int character = 0; character <= 11; ++character) {
        alice().OtherSet(0, 3, character);
        EXPECT_EQ(alice().gender, character > 6 ? 1 : 0) << "character " << character;
    }
}

// The labels get recognisable old values first, so that a write would show. Character 10 would set
// gender to 1 if there were an entry; here it stays 0, while both indices are still taken.
TEST_F(OpponentSeat, OtherSetWithoutAnEntryLeavesNameStackAndVoice) {
    other(1).nameLabel->set_text("old");
    other(1).moneyLabel->set_text("9");
    other(1).gender = 0;
    other(1).OtherSet(1, 4, 10);
    EXPECT_EQ(other(1).myIndex, 1);
    EXPECT_EQ(other(1).origin_Index, 4);
    EXPECT_EQ(text(other(1).nameLabel), "old");
    EXPECT_EQ(text(other(1).moneyLabel), "9");
    EXPECT_EQ(other(1).gender, 0);
}

TEST_F(OpponentSeat, DisconnectEmptiesTheSeat) {
    alice().tableMoenyParent->set_active(true);
    alice().OtherDisConnectSet();
    EXPECT_EQ(alice().myIndex, -1);
    EXPECT_EQ(text(alice().nameLabel), "");
    EXPECT_EQ(text(alice().moneyLabel), "0");
    EXPECT_FALSE(alice().information->active_self());
    EXPECT_TRUE(alice().emtpyInfo->active_self());
    EXPECT_FALSE(alice().tableMoenyParent->active_self());
    EXPECT_FALSE(alice().sitOutLabel->active_self());
    EXPECT_FALSE(alice().bookingLabel->active_self());
}

// Follows one action from start to end: label, animation and sounds come at once, the count after
// the clip. The amount and the stack given by the server differ on purpose, 1000 - 150 = 850
// against 870, to tell which of them wins.
TEST_F(OpponentSeat, ACallOf150CountsFromZeroSlowerAndEndsOnTheServersStack) {
    data.Other_Info[0].second = 1000;
    auto acting = alice().ShowAction(0, "CALL", 150, 870);
    const std::string label = "<color=#42A5F5>CALL</color>";
    EXPECT_EQ(text(alice().nameLabel), label);
    EXPECT_TRUE(alice().myAction->enabled());
    EXPECT_EQ(alice().myAction->current_clip(), "CALL");
    EXPECT_EQ(sounds_played(), (std::vector<std::string>{"Chip1", "ChipMove"}))
        << "150 of 1000: a small share";
    EXPECT_EQ(flights->child_count(), 1u);

    // The count waits for the animation.
    run_for(action_clip_seconds - 0.05);
    EXPECT_EQ(text(alice().nameLabel), label);
    // Ticks up to the first frame that shows an amount, so the checks below don't depend on the
    // exact frame in which the clip ends.
    while (text(alice().nameLabel) == label)
        loop.tick(frame_60);
    EXPECT_FALSE(alice().myAction->enabled());
    // 2000 a second while more than 100 remain: 33.3 a frame, the fraction carried.
    EXPECT_EQ(text(alice().nameLabel), label + "  33");
    EXPECT_EQ(text(alice().moneyLabel), "967");
    // 117 units are left when this frame begins, so the whole frame still runs at the fast rate
    // although it crosses the mark of 100: 33.33 + 0.33 carried gives 34. The next frame starts
    // with 83 left and adds 16.67 - 0.33, rounded to 16.
    loop.tick(frame_60);
    EXPECT_EQ(text(alice().nameLabel), label + "  67");
    loop.tick(frame_60);
    EXPECT_EQ(text(alice().nameLabel), label + "  83") << "the last 100 at 1000 a second";
    ASSERT_GE(run_to_end(acting, frame_60), 0);
    EXPECT_EQ(text(alice().nameLabel), label + "  150");
    EXPECT_EQ(alice_chips(), 870) << "the server's stack, not the counted 850";
    EXPECT_EQ(text(alice().moneyLabel), "870");
    EXPECT_EQ(alice().PreveChips, 150);
}

// The 100 already in front has left the stack before, so it is added back when the count starts at
// 200. The stack then runs from 2900 down to 3000 + 100 - 400 = 2700, which is also the server's
// figure.
TEST_F(OpponentSeat, ARaiseCountsFromWhatWasInFrontOfTheSeat) {
    alice().PreveChips = 100;
    auto acting = alice().ShowAction(0, "RAISE", 400, 2700);
    const std::string label = "<color=#CDDC39>RAISE</color>";
    while (text(alice().nameLabel) == label)
        loop.tick(frame_60);
    // From 200 (400 - 200): the stack shown starts at 3000 + 100 - 200, less this frame's 33.
    EXPECT_EQ(text(alice().nameLabel), label + "  233");
    EXPECT_EQ(text(alice().moneyLabel), "2,867");
    // At 10,000 fps a frame is worth 0.2 units or less, so the end is reached through carried
    // fractions alone.
    ASSERT_GE(run_to_end(acting, 1.0 / 10000), 0);
    EXPECT_EQ(text(alice().nameLabel), "<color=#CDDC39>RAISE</color>  400");
    EXPECT_EQ(alice_chips(), 2700);
    EXPECT_EQ(alice().PreveChips, 400);
}

TEST_F(OpponentSeat, ACheckShowsTheBlueLabelAndTheAnimationButNoAmountNorChips) {
    auto acting = alice().ShowAction(0, "CHECK", 0, 3000);
    EXPECT_EQ(alice().myAction->current_clip(), "CHECK");
    ASSERT_GE(run_to_end(acting, frame_60), 0);
    EXPECT_EQ(text(alice().nameLabel), "<color=#42A5F5>CHECK</color>");
    EXPECT_TRUE(sounds_played().empty());
    EXPECT_EQ(flights->child_count(), 0u);
    EXPECT_EQ(alice().nameBox->color(), core::Color{});
}

// The grey waits for the animation while the label and IsFold are set at once. The 200 passed in
// is neither counted nor taken from the stack.
TEST_F(OpponentSeat, AFoldGreysNamePlateAndStackAfterTheAnimation) {
    auto acting = alice().ShowAction(0, "FOLD", 200, 2800);
    EXPECT_TRUE(alice().IsFold);
    EXPECT_EQ(text(alice().nameLabel), "<color=#969696>FOLD</color>");
    EXPECT_EQ(alice().nameBox->color(), core::Color{});
    EXPECT_EQ(flights->child_count(), 0u) << "no chips fly on a fold";
    ASSERT_GE(run_to_end(acting, frame_60), 0);
    EXPECT_EQ(alice().nameBox->color(), folded_colour);
    EXPECT_EQ(alice().moneyLabel->color(), folded_colour);
    EXPECT_EQ(text(alice().nameLabel), "<color=#969696>FOLD</color>");
    EXPECT_EQ(alice_chips(), 3000) << "a fold counts nothing";
}

// An unknown word gets an empty opening tag, yet the closing tag is still appended, so the label
// begins with "SHOVE</color>". With the information node off, the amount appears within the call
// itself.
TEST_F(OpponentSeat, AnUnknownWordHasNoColourAndAnUnshownSeatDoesNotWaitOnItsAnimation) {
    alice().information->set_active(false);
    auto acting = alice().ShowAction(0, "SHOVE", 100, 2900);
    EXPECT_TRUE(text(alice().nameLabel).starts_with("SHOVE</color>  ")) << "counting at once";
    EXPECT_GE(run_to_end(acting, frame_60, 30), 0);
}

// The moment of leaving decides the result: during the animation the count is skipped and
// PreveChips keeps its old value; once the count has begun, it runs to its end and sets
// PreveChips.
TEST_F(OpponentSeat, AnActionOfAPlayerWhoLeftStillSetsWhatLiesInFront) {
    auto acting = alice().ShowAction(0, "BET", 300, 2700);
    run_for(action_clip_seconds / 2);
    data.Other_Info.erase(0);
    ASSERT_GE(run_to_end(acting, frame_60), 0);
    EXPECT_EQ(alice().PreveChips, 0) << "it left before the count: the count part ends early";

    data.Other_Info[0] = {"alice", 3000};
    acting = alice().ShowAction(0, "BET", 300, 2700);
    // Long enough for the clip to end and the count to begin, but far too short for it to finish:
    // the last 200 of 300 take about 0.15 seconds at the action rates.
    run_for(action_clip_seconds + 2 * frame_60);
    data.Other_Info.erase(0);
    ASSERT_GE(run_to_end(acting, frame_60), 0);
    EXPECT_EQ(alice().PreveChips, 300) << "it left during the count";
    // Reading the map with operator[] would create the entry again, so the end of the count must
    // look before it writes.
    EXPECT_FALSE(data.Other_Info.contains(0)) << "not written back";
}

// A blind word as it arrives, its amount, and the label expected once the count is over.
struct OpponentBlindCase {
    std::string blind;
    std::int64_t amount;
    std::string final_label;
};

class OpponentBlind : public OpponentSeat, public ::testing::WithParamInterface<OpponentBlindCase> {};

TEST_P(OpponentBlind, LabelsAndCountsTheBlind) {
    const OpponentBlindCase blind = GetParam();
    auto counting = alice().BlindMoneySetting(0, blind.amount, blind.blind);
    ASSERT_GE(run_to_end(counting, frame_60), 0);
    EXPECT_EQ(text(alice().nameLabel), blind.final_label);
    EXPECT_EQ(alice_chips(), 3000 - blind.amount);
    EXPECT_EQ(text(alice().moneyLabel), core::N0(3000 - blind.amount));
}

// Any word other than PB and BB is labelled SB, as the XX case shows. The 1,000 case also covers
// the thousands separator and a count that starts at 800.
INSTANTIATE_TEST_SUITE_P(Blinds, OpponentBlind,
                         ::testing::Values(OpponentBlindCase{"PB", 100, "<color=#1DDB16>PB</color>  100"},
                                           OpponentBlindCase{"BB", 1000, "<color=#FF5E00>BB</color>  1,000"},
                                           OpponentBlindCase{"SB", 50, "<color=#FF5E00>SB</color>  50"},
                                           OpponentBlindCase{"XX", 50, "<color=#FF5E00>SB</color>  50"}));

// The call makes the first step itself, so one tick later two steps are done: 33 + 34 = 67, taken
// from a stack of 0. The label may go negative, but no entry is created for the missing player.
TEST_F(OpponentSeat, ABlindOfAPlayerWhoIsGoneCountsFromNothingAndWritesNoStack) {
    auto counting = other(1).BlindMoneySetting(1, 100, "BB");
    loop.tick(frame_60);
    EXPECT_EQ(text(other(1).moneyLabel), "-67") << "from a stack of 0";
    ASSERT_GE(run_to_end(counting, frame_60), 0);
    EXPECT_FALSE(data.Other_Info.contains(1));
    EXPECT_EQ(text(other(1).nameLabel), "<color=#FF5E00>BB</color>  100");
    EXPECT_FALSE(other(1).BlindMoneySetting(1, 0, "BB").running());
}

// The badge and sound appear when the amount is above PreveChips; 300 against 300 isn't. 2000 of
// 3000 is 66.7 percent and still plays the middle sound.
TEST_F(OpponentSeat, TableMoneyNotAboveWhatLiesInFrontDoesNothing) {
    alice().PreveChips = 300;
    alice().TableMoneyAction(300);
    alice().TableMoneyAction(0);
    EXPECT_TRUE(sounds_played().empty());
    EXPECT_FALSE(alice().tableMoenyParent->active_self());
    alice().TableMoneyAction(2000);
    EXPECT_EQ(sounds_played(), std::vector<std::string>{"Chip2"}) << "2000 of 3000";
    EXPECT_TRUE(alice().tableMoenyParent->active_self());
    EXPECT_EQ(text(alice().tableMoney), "2,000");
    EXPECT_EQ(alice().PreveChips, 300) << "the caller sets it";
}

// Without an entry there is no stack to take a share of, and even 50 plays the sound for the
// largest share.
TEST_F(OpponentSeat, TableMoneyWithoutAStackPlaysTheBiggestChips) {
    other(1).OtherSet(1, 4, 0);
    other(1).TableMoneyAction(50);
    EXPECT_EQ(sounds_played(), std::vector<std::string>{"Chip3"});
}

TEST_F(OpponentSeat, TheSqueezeOverlaySilencesTheChips) {
    squeeze->set_active(true);
    alice().TableMoneyAction(500);
    auto throwing = alice().MoveChipsObject(500);
    EXPECT_TRUE(sounds_played().empty());
    EXPECT_TRUE(alice().tableMoenyParent->active_self());
    EXPECT_EQ(flights->child_count(), 1u) << "the chips still fly";
}

// The final stacks are keyed by origin_Index, 3 for this seat, and not by myIndex, 0. A win of
// 1500 starts 1300 above the old stack and would count to 4500; the server's 4321 replaces that at
// the end.
TEST_F(OpponentSeat, AWinCountsUpThenTakesTheFinalStackOfItsSeat) {
    const Json end{{"PlayersAllMoney", {{"1", 100}, {"3", 4321}}}};
    auto counting = alice().FinalMoneySetting(end, 0, 1500);
    EXPECT_EQ(text(alice().moneyLabel), "4,350") << "3000 + 1300 + the first 50";
    ASSERT_GE(run_to_end(counting, frame_60), 0);
    EXPECT_EQ(alice_chips(), 4321);
    EXPECT_EQ(text(alice().moneyLabel), "4,321");
}

// Here the task is finished on return: one case has no amount to count, the other no entry in
// Other_Info.
TEST_F(OpponentSeat, AWinOfNothingOrOfAnEmptySeatDoesNothing) {
    const Json end{{"PlayersAllMoney", {{"3", 4321}}}};
    EXPECT_FALSE(alice().FinalMoneySetting(end, 0, 0).running());
    EXPECT_FALSE(other(1).FinalMoneySetting(end, 1, 500).running());
    EXPECT_EQ(alice_chips(), 3000);
}

// Everything is first put into the state a played hand leaves behind, since a check on a fresh
// seat would pass even if Restart did nothing.
TEST_F(OpponentSeat, RestartClearsTheHandAndShowsTheBacks) {
    alice().IsTimer = true;
    alice().IsFold = true;
    alice().PreveChips = 500;
    alice().myTurn->set_active(true);
    alice().myTurnObj->set_active(true);
    alice().percent->set_enabled(true);
    alice().moneyLabel->set_color(folded_colour);
    alice().nameBox->set_color(folded_colour);
    alice().handCard[0]->node().set_active(true);
    alice().handCard[0]->set_sprite("spritebundle/Card_Option/Original/S14.png");
    alice().handCard[1]->node().child(0)->set_active(true);
    alice().receivedBackCard[1]->set_active(true);
    alice().nameLabel->set_text("<color=#969696>FOLD</color>");
    // Differs from the 3,000 on the label, so the check below shows that Restart reads the stack
    // again.
    data.Other_Info[0].second = 2500;

    alice().Restart();

    EXPECT_FALSE(alice().IsTimer);
    EXPECT_FALSE(alice().IsFold);
    EXPECT_EQ(alice().PreveChips, 0);
    EXPECT_FALSE(alice().myTurn->active_self());
    EXPECT_FALSE(alice().myTurnObj->active_self());
    EXPECT_EQ(alice().myTrunImg->sprite(), "spritebundle/turn_idle.png");
    EXPECT_FALSE(alice().percent->enabled());
    EXPECT_FALSE(alice().rank_Text->enabled());
    EXPECT_EQ(alice().rank_Text->node().scale(), (core::Vec3{0, 0, 1}));
    EXPECT_EQ(text(alice().nameLabel), "alice");
    EXPECT_EQ(text(alice().moneyLabel), "2,500");
    EXPECT_EQ(alice().moneyLabel->color(), money_colour);
    EXPECT_EQ(alice().nameBox->color(), core::Color{});
    EXPECT_EQ(text(alice().tableMoney), "0");
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(alice().handCard[k]->node().active_self());
        EXPECT_FALSE(alice().handCard[k]->node().child(0)->active_self());
        EXPECT_EQ(alice().handCard[k]->sprite(), "spritebundle/back.png");
        EXPECT_FALSE(alice().receivedBackCard[k]->active_self());
    }
}

TEST_F(OpponentSeat, TheBetBadgeIsEmptiedAndGoesAfterASecond) {
    alice().TableMoneyAction(700);
    auto sweeping = alice().MoveChipsCenter();
    run_for(0.95);
    EXPECT_EQ(text(alice().tableMoney), "700");
    run_for(0.1);
    EXPECT_EQ(text(alice().tableMoney), "0");
    EXPECT_FALSE(alice().tableMoenyParent->active_self());
    EXPECT_GE(run_to_end(sweeping, frame_60), 0);
}

TEST(ActionColours, EveryWordHasItsTag) {
    EXPECT_EQ(action_colour_tag("CHECK"), "<color=#42A5F5>");
    EXPECT_EQ(action_colour_tag("CALL"), "<color=#42A5F5>");
    EXPECT_EQ(action_colour_tag("BET"), "<color=#009688>");
    EXPECT_EQ(action_colour_tag("RAISE"), "<color=#CDDC39>");
    EXPECT_EQ(action_colour_tag("ALLIN"), "<color=#FF9800>");
    EXPECT_EQ(action_colour_tag("FOLD"), "<color=#969696>");
    EXPECT_EQ(action_colour_tag("call"), "") << "upper case only";
}

} // namespace
} // namespace holdem::table
