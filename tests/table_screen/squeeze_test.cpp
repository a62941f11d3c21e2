// The card squeeze: dragging the second hole card out from under the first with the pointer.
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

// In the fixture scene the cards start at x 0; the second card ends at 150, the card back at 300
// and the light, which starts at -100, at 200.
struct SqueezeFixture : TableFixture {
    HoldemMainScript& squeezing() {
        data.clientSaveData->usingCardFanning = true;
        HoldemMainScript& t = open(6, 0);
        deliver("CardSetting", Json{{"IsPlay", true}, {"List", {0}}, {"LCard", "H14"}, {"RCard", "D9"}});
        run_for(2);
        EXPECT_TRUE(shown("dragCanvas"));
        return t;
    }
    void press(double x) {
        loop.input().press({x, 500});
        frames();
    }
    void drag_to(double x) {
        loop.input().move({x, 500});
        frames();
    }
    void release(double x) {
        loop.input().release({x, 500});
        frames();
    }
    double x_of(std::string_view name) { return node(name).position().x; }
    double turn_of(std::string_view name) { return node(name).rotation().z; }
    double light_alpha(std::string_view name) { return node(name).get<core::Image>()->color().a; }
};

TEST_F(SqueezeFixture, DraggingMovesAndTurnsTheCardsAndReleasingCloses) {
    squeezing();
    press(1000);
    EXPECT_TRUE(shown("lightEff_1"));
    drag_to(1096);
    // dx 96 on a 1920-pixel screen: a twentieth.
    EXPECT_DOUBLE_EQ(x_of("backCard"), 96);
    EXPECT_DOUBLE_EQ(turn_of("backCard"), 9);
    EXPECT_DOUBLE_EQ(x_of("myCardEff_1"), 48);
    EXPECT_DOUBLE_EQ(turn_of("myCardEff_1"), 3);
    EXPECT_DOUBLE_EQ(turn_of("myCardEff_0"), -3);
    EXPECT_DOUBLE_EQ(x_of("lightEff_1"), -100 + 2.3 * 96);
    EXPECT_DOUBLE_EQ(node("lightEff_1").position().y, -0.85 * 96);
    EXPECT_DOUBLE_EQ(light_alpha("lightEff_0"), 96 * 0.005);

    // Far to the right: every part is held at its end.
    drag_to(1700);
    EXPECT_DOUBLE_EQ(x_of("backCard"), 300);
    EXPECT_DOUBLE_EQ(turn_of("backCard"), -20);
    EXPECT_DOUBLE_EQ(turn_of("myCardEff_0"), 5);
    EXPECT_DOUBLE_EQ(x_of("myCardEff_1"), 150);
    EXPECT_DOUBLE_EQ(turn_of("myCardEff_1"), -8);
    EXPECT_DOUBLE_EQ(x_of("lightEff_1"), 200);
    EXPECT_EQ(node("lightEff_0").get<core::Image>()->color(), core::Color{});

    // Back past the start: upright again, the lights out.
    drag_to(0);
    EXPECT_DOUBLE_EQ(x_of("backCard"), 0);
    EXPECT_DOUBLE_EQ(turn_of("backCard"), 0);
    EXPECT_DOUBLE_EQ(turn_of("myCardEff_0"), 0);
    EXPECT_DOUBLE_EQ(x_of("myCardEff_1"), 0);
    EXPECT_DOUBLE_EQ(x_of("lightEff_1"), -100);
    EXPECT_DOUBLE_EQ(light_alpha("lightEff_1"), 0);

    release(0);
    EXPECT_FALSE(shown("dragCanvas"));
    EXPECT_FALSE(local().backCard[0]->node().active_self());
    EXPECT_FALSE(local().backCard[1]->node().active_self());
    EXPECT_TRUE(local().rank_Text->enabled());
}

TEST_F(SqueezeFixture, AScreenOfNoWidthMovesTheCardsButTurnsNothing) {
    device.screen = {0, 0};
    squeezing();
    press(100);
    drag_to(150);
    EXPECT_DOUBLE_EQ(x_of("backCard"), 50);
    EXPECT_DOUBLE_EQ(turn_of("backCard"), 0);
    EXPECT_DOUBLE_EQ(turn_of("myCardEff_1"), 0);
}

TEST_F(SqueezeFixture, TheOverlayClosesASecondAfterThirtyPercentOfTheTurn) {
    HoldemMainScript& t = squeezing();
    t.context.BettingTimeOn = true;
    t.bettingTime = 10;
    t.time = 3.0;
    run_for(0.9);
    EXPECT_TRUE(shown("dragCanvas"));
    t.time = 3.1;
    run_for(0.9);
    EXPECT_TRUE(shown("dragCanvas"));
    run_for(0.2);
    EXPECT_FALSE(shown("dragCanvas"));
    EXPECT_FALSE(local().backCard[0]->node().active_self());
}

TEST_F(SqueezeFixture, WithoutATurnTheOverlayWaitsForTheRelease) {
    squeezing();
    run_for(30);
    EXPECT_TRUE(shown("dragCanvas"));
}

} // namespace
} // namespace holdem::table::testing
