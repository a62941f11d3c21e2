/*
 * Covers the helpers of CustomFunction in two groups. The first takes plain values or a GameData
 * filled in beforehand and returns at once: seat numbers, money texts, bet captions and chip
 * picture names. The second returns sequences, which a SequenceOwner starts and the FrameLoop
 * moves on tick by tick, while the tests read the node or label after each step. A sequence runs
 * up to its first wait inside start, so some results are checked before any tick.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/session/game_data.h"
#include "client/core/util/custom_function.h"
#include "client/core/util/money_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace holdem::core {
namespace {

// Sets just the fields that Client_Index depends on, with the player taking part. The watching
// test changes the last of them afterwards.
GameData seated(int seats, int own_seat) {
    GameData data;
    data.Room_MaxMember = seats;
    data.Room_Index = own_seat;
    data.ParticipationType = UserParticipation_Type::Participation;
    return data;
}

// The expected views follow (seat - own + seats) % seats - 1. With 6 seats and own seat 2, seat 0
// gives (0 - 2 + 6) % 6 - 1 = 3, seat 2 gives -1, and seat 3, the next one round, gives 0.
TEST(ClientIndex, RotatesSoThePlayerSitsAtMinusOne) {
    struct Case {
        int seats;
        int own;
        std::vector<int> views; // for server seats 0..seats-1
    };
    const Case cases[] = {
        {6, 2, {3, 4, -1, 0, 1, 2}}, {9, 7, {1, 2, 3, 4, 5, 6, 7, -1, 0}}, {6, 0, {-1, 0, 1, 2, 3, 4}},
        {6, 5, {0, 1, 2, 3, 4, -1}}, {9, 0, {-1, 0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        GameData data = seated(c.seats, c.own);
        CustomFunction custom(data);
        for (int seat = 0; seat < c.seats; ++seat)
            EXPECT_EQ(custom.Client_Index(seat), c.views[seat])
                << c.seats << " seats, own " << c.own << ", seat " << seat;
    }
}

// The own seat is still 2 here, so it is the participation type alone that switches the rotation
// off.
TEST(ClientIndex, WatchingKeepsServerSeats) {
    GameData data = seated(6, 2);
    data.ParticipationType = UserParticipation_Type::Watching;
    CustomFunction custom(data);
    for (int seat = 0; seat < 6; ++seat)
        EXPECT_EQ(custom.Client_Index(seat), seat);
}

TEST(ClientIndex, TextForm) {
    GameData data = seated(6, 2);
    CustomFunction custom(data);
    EXPECT_EQ(custom.Client_Index("0"), 3);
    EXPECT_EQ(custom.Client_Index("2"), -1);
    EXPECT_EQ(custom.Client_Index(" 3 "), 0) << "surrounding blanks are allowed";
    // Failure needs a result of its own, because -1 already means the player's own seat. The whole
    // text must be one integer: trailing characters, a double sign and a number too large for an
    // int are turned down.
    for (const char* text : {"", " ", "x", "3a", "3.0", "+-3", "99999999999"})
        EXPECT_EQ(custom.Client_Index(text), std::nullopt) << '"' << text << '"';
}

// Up means towards positive infinity, so 999.1 becomes 1,000 but -1234.5 becomes -1,234. Rounding
// -0.5 gives negative zero, which must print without its sign. A value beyond the 64-bit range
// stops at the largest integer, as 1e30 shows.
TEST(MoneyText, DecimalPStringRoundsUpAndGroups) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {0.0001, "1"},
        {999.1, "1,000"},
        {1234567, "1,234,567"},
        {-1234.5, "-1,234"},
        {-0.5, "0"},
        {-0.0, "0"},
        {-1, "-1"},
        {999, "999"},
        {1000, "1,000"},
        {-999999.9, "-999,999"},
        {1e30, "9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomFunction::Decimal_PString(c.value), c.text) << c.value;
}

TEST(MoneyText, N0RoundsHalfAwayFromZero) {
    EXPECT_EQ(N0(std::int64_t{0}), "0");
    EXPECT_EQ(N0(std::int64_t{-1234567}), "-1,234,567");
    // The smallest 64-bit integer has no positive counterpart, so its digits cannot be had by
    // negating it in the same type.
    EXPECT_EQ(N0(std::int64_t{INT64_MIN}), "-9,223,372,036,854,775,808");
    // Both halves move away from zero. Rounding halves to even would give 2 and -2 here.
    EXPECT_EQ(N0(2.5), "3");
    EXPECT_EQ(N0(-2.5), "-3");
    EXPECT_EQ(N0(1234.4), "1,234");
}

TEST(MoneyText, DecimalPoint) {
    EXPECT_EQ(CustomFunction::Decimal_Point(1.2), 2.0);
    EXPECT_EQ(CustomFunction::Decimal_Point(-1.2), -1.0);
    // Each operand is rounded up before the two are combined: 2 + 3 = 5, whereas rounding the sum
    // 3.3 would give 4. The subtraction below is likewise 2 - 3 = -1 and not 0.
    EXPECT_EQ(CustomFunction::Decimal_Point(1.2, 2.1, Combine::Add), 5.0);
    EXPECT_EQ(CustomFunction::Decimal_Point(1.2, 2.1, Combine::Subtract), -1.0);
}

// A first amount below the second turns the captions to CALL and RAISE. Equal amounts already
// count as CHECK, and a larger first amount gives BET.
TEST(BetCaptions, CallWhenBehind) {
    EXPECT_EQ(CustomFunction::Text_Transform(10, 20).check_or_call, "CALL");
    EXPECT_EQ(CustomFunction::Text_Transform(10, 20).bet_or_raise, "RAISE");
    EXPECT_EQ(CustomFunction::Text_Transform(20, 20).check_or_call, "CHECK");
    EXPECT_EQ(CustomFunction::Text_Transform(30, 20).bet_or_raise, "BET");
}

// Each bound is a single-precision constant: a share just below it takes the smaller pile, the
// bound itself the next one.
TEST(ChipArtwork, BothSidesOfEverySinglePrecisionBound) {
    GameData data;
    data.Room_BuyIn = 1; // the bet is the share
    CustomFunction custom(data);
    struct Bound {
        float at;
        const char* below;
        const char* from;
    };
    const Bound bounds[] = {
        {0.01f, "1", "10"},   {0.1f, "10", "25"},   {0.25f, "25", "50"},   {0.5f, "50", "75"},
        {0.75f, "75", "110"}, {1.1f, "110", "150"}, {1.5f, "150", "150+"},
    };
    for (const auto& bound : bounds) {
        const double at = bound.at;
        // Steps down by one double, far less than a float can resolve. The share must therefore be
        // compared as a double, since narrowing it to float would round it back onto the bound and
        // pick the next pile.
        EXPECT_EQ(custom.ChipArtworkName(std::nextafter(at, 0.0)), bound.below) << at;
        EXPECT_EQ(custom.ChipArtworkName(at), bound.from) << at;
    }
}

TEST(ChipArtwork, DecimalSharesNextToTheBounds) {
    GameData data;
    data.Room_BuyIn = 1;
    CustomFunction custom(data);
    struct Case {
        double share;
        const char* artwork;
    };
    const Case cases[] = {
        {0, "1"},
        {0.0099999, "1"},
        {0.01, "10"},          // above 0.01f
        {0.00999999999, "10"}, // between 0.01f and 0.01
        {0.1, "10"},           // below 0.1f
        {0.1000001, "25"},
        {0.25, "50"},
        {1.0, "110"},
        {1.1, "110"}, // below 1.1f
        {1.1000001, "150"},
        {1000, "150+"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(custom.ChipArtworkName(c.share), c.artwork) << c.share;
}

// The artwork and the animation change at different shares of the buy-in. A bet of 100 keeps
// artwork 10 but already moves the animation to 9, 250 changes only the artwork, and 1000 changes
// only the animation, from 24 to 49.
TEST(ChipArtwork, BetsOfARoom) {
    GameData data;
    data.Room_BuyIn = 1000;
    CustomFunction custom(data);
    struct Case {
        double bet;
        const char* artwork;
        const char* animation;
    };
    const Case cases[] = {
        {0, "1", "0"},          {9.99, "1", "0"},    {10, "10", "0"},       {99.99, "10", "0"},
        {100, "10", "9"},       {100.01, "25", "9"}, {249, "25", "9"},      {250, "50", "9"},
        {499, "50", "9"},       {500, "75", "24"},   {749, "75", "24"},     {750, "110", "24"},
        {999, "110", "24"},     {1000, "110", "49"}, {1099, "110", "49"},   {1100, "110", "49"},
        {1100.01, "150", "49"}, {1499, "150", "49"}, {1500, "150+", "109"}, {100000, "150+", "109"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(custom.ChipArtworkName(c.bet), c.artwork) << c.bet;
        EXPECT_EQ(custom.ChipAnimationArtworkName(c.bet), c.animation) << c.bet;
    }
}

TEST(ChipArtwork, SharesAtTheBoundsForOtherBuyIns) {
    for (std::int64_t buy_in : {100, 2000, 4000, 10000, 20000, 50000, 200000}) {
        GameData data;
        data.Room_BuyIn = buy_in;
        CustomFunction custom(data);
        // The amounts below come out as whole numbers for these buy-ins, so the one rounding
        // happens when the bet is divided by the buy-in. For 100, the bet of 110 gives the double
        // nearest to 1.1, which is still under 1.1f.
        const double b = static_cast<double>(buy_in);
        EXPECT_EQ(custom.ChipArtworkName(b / 100), "10") << buy_in;
        EXPECT_EQ(custom.ChipArtworkName(b / 10), "10") << buy_in;
        EXPECT_EQ(custom.ChipArtworkName(b / 4), "50") << buy_in;
        EXPECT_EQ(custom.ChipArtworkName(b), "110") << buy_in;
        EXPECT_EQ(custom.ChipArtworkName(b * 11 / 10), "110") << buy_in;
        EXPECT_EQ(custom.ChipArtworkName(b * 3 / 2), "150+") << buy_in;
    }
}

TEST(ChipArtwork, UnknownBuyInShowsTheSmallestPile) {
    GameData data;
    // Dividing 500 by zero would give infinity and land on the largest pile, so a zero buy-in
    // needs a decision of its own.
    data.Room_BuyIn = 0;
    CustomFunction custom(data);
    EXPECT_EQ(custom.ChipArtworkName(500), "1");
    EXPECT_EQ(custom.ChipAnimationArtworkName(500), "0");
}

// The owner is built from the loop and declared after it, so it is destroyed first. Targets are
// locals of each test and go before both.
class Animations : public ::testing::Test {
protected:
    FrameLoop loop;
    SequenceOwner owner{loop};
    static constexpr double frame = 0.0625; // exact in binary, so the steps are exact too
};

TEST_F(Animations, ScaleBounceGrowsStaysAndShrinks) {
    Node target("amount");
    // An odd starting size shows that the sequence sets x and y itself and does not scale from
    // what it finds.
    target.set_scale({0.3, 0.3, 1});
    auto handle = owner.start(CustomFunction::Scale_Bounce(target.ref(), Bounce::Full, 0.25, 0.5));
    EXPECT_EQ(target.scale().x, 0.0) << "starts from nothing";
    std::vector<double> seen;
    // The cap of 20 ends the test even if the sequence never finishes.
    for (int i = 0; i < 20 && handle.running(); ++i) {
        loop.tick(frame);
        seen.push_back(target.scale().x);
    }
    // Four frames up, the half-second stay, four frames down.
    const std::vector<double> expected{0.25, 0.5, 0.75, 1, 1, 1, 1, 1, 1, 1, 1, 0.75, 0.5, 0.25, 0};
    // There are 15 readings and not 16, because the frame that ends the stay, the twelfth, already
    // takes the first shrinking step to 0.75.
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(target.scale().y, 0.0);
    EXPECT_EQ(target.scale().z, 1.0);
}

TEST_F(Animations, ScaleBounceHalfStopsAtFullSize) {
    Node target("amount");
    // Growing for 0.125 s takes two ticks. Half ends right there, so the one-second stay passed in
    // is never waited for.
    auto handle = owner.start(CustomFunction::Scale_Bounce(target.ref(), Bounce::Half, 0.125, 1));
    loop.tick(frame);
    loop.tick(frame);
    EXPECT_EQ(target.scale().x, 1.0);
    EXPECT_FALSE(handle.running());
}

TEST_F(Animations, ScaleBounceWithZeroTransitionJumps) {
    Node target("amount");
    // With no transition there is no fraction of it to compute, and with no stay there is nothing
    // to wait for. The whole sequence finishes inside start.
    auto handle = owner.start(CustomFunction::Scale_Bounce(target.ref(), Bounce::Full, 0, 0));
    EXPECT_EQ(target.scale().x, 0.0) << "grown to 1 and shrunk straight back";
    EXPECT_FALSE(handle.running());
}

TEST_F(Animations, TextAlphaBounceFadesInStaysAndFadesOut) {
    Node node("notice");
    Label& label = node.add<Label>();
    label.set_color({1, 0, 0, 0.2});
    auto handle = owner.start(CustomFunction::TextAlpha_Bounce(ref_of(label), {1, 0.25}, {0, 0.5}, 1,
                                                               {0, 0.25, 0}, FadeOrder::InThenOut));
    // The 0.2 set above is replaced by full alpha while the label shows nothing, so the fade is
    // kept apart from the colour's own alpha.
    EXPECT_EQ(label.color().a, 1.0);
    EXPECT_EQ(label.displayed_alpha(), 0.0);
    std::vector<double> seen;
    for (int i = 0; i < 20 && handle.running(); ++i) {
        loop.tick(frame);
        seen.push_back(label.displayed_alpha());
    }
    // Fade in over frames 1-4, opaque until the fade-out starts at 0.5 s (frame 8), out by
    // frame 15, and the sequence ends when the fade-out's wait is over at 1 s (frame 16).
    const std::vector<double> expected{0.25, 0.5,   0.75, 1,     1,    1,     1, 0.875,
                                       0.75, 0.625, 0.5,  0.375, 0.25, 0.125, 0, 0};
    // Must stop the test on a mismatch, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(seen[i], expected[i]) << "frame " << i + 1;
    EXPECT_FALSE(handle.running());
}

TEST_F(Animations, TextAlphaBounceReverseStartsOpaqueAndFadesOutFirst) {
    Node node("notice");
    Label& label = node.add<Label>();
    // Both fades take no time, so after the 0.125 s delay the label goes out and back in within
    // one frame and no reading shows 0. Two loops of two ticks each make the four ticks below.
    auto handle = owner.start(CustomFunction::TextAlpha_Bounce(ref_of(label), {1, 0}, {0, 0}, 2,
                                                               {0.125, 0, 0}, FadeOrder::OutThenIn));
    EXPECT_EQ(label.displayed_alpha(), 1.0);
    loop.tick(frame);
    EXPECT_EQ(label.displayed_alpha(), 1.0) << "still in the first delay";
    loop.tick(frame);
    EXPECT_EQ(label.displayed_alpha(), 1.0) << "out then at once in again";
    loop.tick(frame);
    loop.tick(frame);
    EXPECT_FALSE(handle.running()) << "two loops of one delay each";
}

TEST_F(Animations, TextAlphaBounceWithZeroLoopsOnlyResets) {
    Node node("notice");
    Label& label = node.add<Label>();
    auto handle = owner.start(
        CustomFunction::TextAlpha_Bounce(ref_of(label), {1, 1}, {0, 1}, 0, {}, FadeOrder::InThenOut));
    // Fading in first means starting from invisible, and that reset happens even when no loop
    // follows.
    EXPECT_EQ(label.displayed_alpha(), 0.0);
    EXPECT_FALSE(handle.running());
}

// Endless loops without any duration have nothing to wait for. If the sequence did not give up the
// frame in each round, start or tick would never return.
TEST_F(Animations, EndlessTimelessPulseStillYieldsEachFrame) {
    Node node("notice");
    Label& label = node.add<Label>();
    auto handle = owner.start(
        CustomFunction::TextAlpha_Bounce(ref_of(label), {1, 0}, {0, 0}, -1, {}, FadeOrder::InThenOut));
    loop.tick(frame);
    loop.tick(frame);
    EXPECT_TRUE(handle.running());
    // Ends the sequence while its label is still alive, as node is destroyed before the fixture's
    // owner.
    handle.stop();
}

// An empty reference ends either sequence before its first wait, even the pulse that was asked to
// repeat for ever.
TEST_F(Animations, MissingTargetsDoNothing) {
    auto scale = owner.start(CustomFunction::Scale_Bounce(NodeRef{}, Bounce::Full, 1, 1));
    auto pulse = owner.start(
        CustomFunction::TextAlpha_Bounce(Ref<Label>{}, {1, 1}, {0, 1}, -1, {}, FadeOrder::InThenOut));
    EXPECT_FALSE(scale.running());
    EXPECT_FALSE(pulse.running());
}

} // namespace
} // namespace holdem::core
