/*
 * Steps a LoadingCircle frame by frame and checks its dimmed background, the steady turn of the
 * circle and the half-turn flips of the chip. The fixture builds a small node tree, hands its
 * nodes to the indicator and advances time through a FrameLoop, so angles depend on the number of
 * ticks and not on the clock. On must come after the node references are set.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/present/busy/loading_circle.h"

#include <gtest/gtest.h>

namespace holdem::present {
namespace {

using namespace core;

class Busy : public ::testing::Test {
protected:
    Busy() {
        Node& canvas = root.add_child("Canvas");
        dim = &canvas.add_child("Dim").add<Image>();
        Node& circle = canvas.add_child("Circle");
        Node& chip = canvas.add_child("Chip");
        // Starts hidden, so a visible canvas later can only come from On.
        canvas.set_active(false);
        indicator.Canvas = canvas.ref();
        indicator.Circle = circle.ref();
        indicator.Chip = chip.ref();
    }
    double circle_angle() const { return indicator.Circle->rotation().z; }
    double chip_angle() const { return indicator.Chip->rotation().y; }

    // A power of two, so the time steps and the angles add up without rounding and the tests can
    // compare with EXPECT_EQ.
    static constexpr double frame = 0.125; // circle -37.5 and chip -75 degrees a frame, exactly
    FrameLoop loop;
    Node root{"(instance) LoadingCircle"};
    Image* dim = nullptr;
    // Created from root, so it has to be declared after it.
    LoadingCircle& indicator = root.add<LoadingCircle>();
};

TEST_F(Busy, OnDimsShowsAndSpins) {
    indicator.On();
    EXPECT_TRUE(indicator.Loop);
    EXPECT_TRUE(indicator.Canvas->active_self());
    EXPECT_EQ(dim->color(), (Color{0, 0, 0, 150.0 / 255.0}));
    loop.tick(frame);
    EXPECT_EQ(circle_angle(), -37.5);
    EXPECT_EQ(chip_angle(), -75);
    loop.tick(frame);
    EXPECT_EQ(chip_angle(), -150);
    // A full step would give -225; the flip is cut off at 180 degrees from where it began.
    loop.tick(frame);
    EXPECT_EQ(chip_angle(), -180) << "half a turn, then the flip ends";
    loop.tick(frame);
    EXPECT_EQ(chip_angle(), -180);
    EXPECT_EQ(circle_angle(), -150);
}

TEST_F(Busy, EveryFullTurnResetsTheCircleAndFlipsTheChipAgain) {
    indicator.On();
    for (int i = 0; i < 9; ++i)
        loop.tick(frame);
    EXPECT_EQ(circle_angle(), -337.5);
    EXPECT_EQ(chip_angle(), -180);
    loop.tick(frame); // -375 reaches a full turn
    // The angle is set to 0 and the surplus 15 degrees are dropped, not carried into the next
    // turn.
    EXPECT_EQ(circle_angle(), 0);
    EXPECT_EQ(chip_angle(), -180) << "the new flip starts turning next frame";
    loop.tick(frame);
    EXPECT_EQ(circle_angle(), -37.5);
    EXPECT_EQ(chip_angle(), -255) << "from where the last flip left it";
}

TEST_F(Busy, OnWhileRunningRestartsInsteadOfDoublingTheSpeed) {
    indicator.On();
    loop.tick(frame);
    indicator.On();
    loop.tick(frame);
    // The second On doesn't reset the circle: it goes from -37.5 to -75. Two animations running
    // side by side would have reached -112.5.
    EXPECT_EQ(circle_angle(), -75) << "one turn step per frame, not two";
    EXPECT_EQ(chip_angle(), -150) << "a new flip from the current angle";
}

TEST_F(Busy, DimSetBeforeOnAndResetByOff) {
    // Dimfloat is an alpha on a 0 to 255 scale that On reads, so a custom value has to be set
    // first and lasts until Off.
    indicator.Dimfloat = 0;
    indicator.On();
    EXPECT_EQ(dim->color().a, 0.0);
    indicator.Off();
    EXPECT_EQ(indicator.Dimfloat, 150.0f);
    EXPECT_FALSE(indicator.Canvas->active_self());
    indicator.On();
    EXPECT_EQ(dim->color().a, 150.0 / 255.0);
}

TEST_F(Busy, OffStopsTheAnimationsAndTwiceIsHarmless) {
    indicator.On();
    loop.tick(frame);
    indicator.Off();
    indicator.Off();
    // These frames would move both angles if an animation had survived Off.
    loop.tick(frame);
    loop.tick(frame);
    EXPECT_EQ(circle_angle(), -37.5);
    EXPECT_EQ(chip_angle(), -75);
    EXPECT_FALSE(indicator.Loop);
}

} // namespace
} // namespace holdem::present
