/*
 * Checks what the seat views show for a limited time or on request: emoticons, speech, scale
 * bounces and odds, then how views bind to a node tree, how a node changes parent without moving
 * on screen, and how scene settings reach the seat context. The timed effects return a sequence
 * handle and advance only when the fixture ticks its loop. The seat tests share the fixture's
 * canvas of one local seat and two opponents.
 */
#include "client/table/scene_settings.h"
#include "client/table/seats/node_space.h"
#include "tests/table_seats/seat_fixture.h"

namespace holdem::table {
namespace {

using testing::frame_60;

class SeatEffects : public testing::SeatTable {};

TEST_F(SeatEffects, AnEmoticonGrowsHoldsAndShrinksInAboutOnePointSevenSeconds) {
    auto showing = other(1).EmoticonAnimation("Clap");
    core::Node& bubble = *other(1).emoticonBubble;
    EXPECT_TRUE(bubble.active_self());
    EXPECT_EQ(other(1).emoticonImage->sprite(), "spritebundle/emoticon/Clap.png");
    // The first growth step happens inside the call, at 10 a second for one frame: 10 / 60, about
    // 0.167. Full size is therefore reached after about 0.1 s.
    EXPECT_NEAR(bubble.scale().x, 10 * frame_60, 1e-9);
    // While growing, z stays 0; it becomes 1 only once the bubble has its full size.
    EXPECT_EQ(bubble.scale().z, 0);
    run_for(0.2);
    EXPECT_EQ(bubble.scale(), (core::Vec3{1, 1, 1}));
    run_for(1.4);
    EXPECT_TRUE(bubble.active_self());
    const int frames = run_to_end(showing, frame_60);
    // Adds the 1.6 s already run to the frames still needed, so the total is compared with 1.7 s.
    EXPECT_NEAR(0.2 + 1.4 + frames * frame_60, 1.7, 0.1);
    EXPECT_FALSE(bubble.active_self());
    EXPECT_EQ(bubble.scale(), (core::Vec3{0, 0, 0}));
}

TEST_F(SeatEffects, ASecondEmoticonWhileTheFirstShowsIsDropped) {
    player().EmoticonAnimation("Clap");
    run_for(0.5);
    // A dropped request returns a handle that is not running, so a caller waiting on it goes on at
    // once.
    EXPECT_FALSE(player().EmoticonAnimation("Angry").running());
    EXPECT_EQ(player().emoticonImage->sprite(), "spritebundle/emoticon/Clap.png");
}

TEST_F(SeatEffects, SpeechAndEmoticonShowSideBySide) {
    player().EmoticonAnimation("Cool");
    auto speaking = player().SpeechAnimation("Nice hand");
    EXPECT_TRUE(speaking.running());
    EXPECT_EQ(text(player().speechText), "Nice hand");
    EXPECT_TRUE(player().speechBubble->active_self());
    EXPECT_TRUE(player().emoticonBubble->active_self());
}

// A name with path steps in it must leave the sprite empty instead of becoming part of a sprite
// path.
TEST_F(SeatEffects, AnUnsafeEmoticonNameShowsNoPicture) {
    other(0).EmoticonAnimation("../../../etc/passwd");
    EXPECT_EQ(other(0).emoticonImage->sprite(), "");
}

TEST_F(SeatEffects, ScaleBounceGrowsHoldsAndShrinks) {
    core::NodeRef plus = player().plusMoney;
    auto bouncing = player().Scale_Bounce(plus, core::Bounce::Full, 0.2, 1);
    // With a transition of 0.2 s the first step is (1 / 60) / 0.2, about 0.083. Unlike the
    // emoticon bubble, z stays 1 from start to end.
    EXPECT_NEAR(plus->scale().x, frame_60 / 0.2, 1e-9);
    EXPECT_EQ(plus->scale().z, 1);
    run_for(0.2);
    EXPECT_EQ(plus->scale(), (core::Vec3{1, 1, 1}));
    // The hold lasts 1 s, so 0.9 s leaves 0.1 s of it, followed by the 0.2 s shrink that is
    // measured below.
    run_for(0.9);
    EXPECT_EQ(plus->scale().x, 1) << "holding";
    const int frames = run_to_end(bouncing, frame_60);
    EXPECT_NEAR(frames * frame_60, 0.1 + 0.2, 2 * frame_60) << "the rest of the hold, then the shrink";
    EXPECT_EQ(plus->scale(), (core::Vec3{0, 0, 1}));
}

// Half leaves out the shrink. A transition of 0 must set the full size directly, since a growth
// rate worked out from it would divide by zero.
TEST_F(SeatEffects, AHalfBounceStaysAtFullSize) {
    auto bouncing = other(0).Scale_Bounce(other(0).rankImage->node().ref(), core::Bounce::Half, 0, 0.5);
    EXPECT_EQ(other(0).rankImage->node().scale(), (core::Vec3{1, 1, 1})) << "no transition time: at once";
    ASSERT_GE(run_to_end(bouncing, frame_60), 0);
    EXPECT_EQ(other(0).rankImage->node().scale(), (core::Vec3{1, 1, 1}));
}

// The fixture has opponent views 0 and 1, so 2 is past the end and -2 fits no seat; both calls
// must change nothing. The percent labels start disabled, so an enabled one proves that the odds
// arrived.
TEST_F(SeatEffects, OddsGoToTheSeatOfTheirViewIndex) {
    seats.show_odds(local_view_index, "41.2%", {0, 1, 0, 1});
    seats.show_odds(1, "58.8%", {1, 0.5, 0, 1});
    seats.show_odds(2, "ignored", {});
    seats.show_odds(-2, "ignored", {});
    EXPECT_TRUE(player().percent->enabled());
    EXPECT_EQ(text(player().percent), "41.2%");
    EXPECT_EQ(player().percent->color(), (core::Color{0, 1, 0, 1}));
    EXPECT_TRUE(other(1).percent->enabled());
    EXPECT_EQ(text(other(1).percent), "58.8%");
    EXPECT_FALSE(other(0).percent->enabled());
}

TEST_F(SeatEffects, TheFixtureSeatsMissNoNode) {
    EXPECT_EQ(seats.other_count(), 2);
    EXPECT_EQ(seats.other(2), nullptr);
    EXPECT_EQ(seats.other(-1), nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(seats.missing().empty()) << seats.missing().front();
    EXPECT_EQ(player().ThisRectTransform.get(), canvas.find("player"));
}

// Here nameLabel hangs directly under the seat, without an "information" node between, and still
// counts as found.
TEST_F(SeatEffects, AMissingNodeIsReportedWithItsSeat) {
    core::Node bare("Canvas");
    bare.add_child("otherPlayer_0").add_child("nameLabel").add<core::Label>();
    auto& list = *canvas.find("PlayerMatchSFXList")->get<PlayerMatchSFXList>();
    SeatViews views = SeatViews::attach(bare, {loop, data, context, core::ref_of(list), random, {}});
    EXPECT_EQ(views.player(), nullptr);
    ASSERT_EQ(views.other_count(), 1);
    const auto missing = views.missing();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "otherPlayer_0: moneyLabel"), missing.end());
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "otherPlayer_0: nameLabel"), missing.end());
    // A seat with missing views still takes every operation.
    views.other(0)->Restart();
    views.other(0)->OtherDisConnectSet();
    views.other(0)->TableMoneyAction(100);
    // The limit of 100 frames makes an action that waits forever for its absent animation return
    // -1 and fail.
    auto acting = views.other(0)->ShowAction(0, "CALL", 100, 0);
    EXPECT_GE(run_to_end(acting, frame_60, 100), 0);
}

TEST(NodeSpace, AMovedNodeStaysWhereItIsDrawn) {
    core::Node root("Canvas");
    root.set_size({1000, 500});
    core::Node& from = root.add_child("from");
    from.set_position({100, 50, 0});
    from.set_scale({2, 2, 1});
    from.set_rotation({0, 0, 90});
    core::Node& node = from.add_child("node");
    node.set_position({10, 0, 0});
    core::Node& to = root.add_child("to");
    to.set_anchors({0, 0}, {0, 0});
    to.set_position({-30, 20, 0});
    to.set_scale({0.5, 0.5, 1});
    // The node's offset (10, 0) is doubled to (20, 0), turned to (0, 20) and moved by (100, 50),
    // which gives (100, 70).
    const core::Vec3 before = point_in(root, node);
    EXPECT_NEAR(before.x, 100, 1e-9) << "turned a quarter: +x becomes +y";
    EXPECT_NEAR(before.y, 70, 1e-9);
    set_parent_keeping_place(node, to);
    EXPECT_EQ(node.parent(), &to);
    const core::Vec3 after = point_in(root, node);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    // The offsets from "to" are 630 and 300 on the canvas; its half size doubles them to 1260 and
    // 600 in its own space.
    EXPECT_NEAR(after.y, before.y, 1e-9);
    // "to" stands at the canvas's lower left corner (-500, -250) plus (-30, 20), at half size.
    EXPECT_NEAR(node.position().x, (100 - (-530)) * 2, 1e-9);
    EXPECT_NEAR(node.position().y, (70 - (-230)) * 2, 1e-9);
}

} // namespace
} // namespace holdem::table

namespace holdem::table {
namespace {

// A full path is kept, a bare name is completed to the image's path, and a name that no image has
// becomes empty. The lookup relies on the asset source the fixture has set.
TEST_F(SeatEffects, TheSceneSettingsFillTheContextWithSpritesAnImageHolds) {
    HoldemTableSettings settings;
    settings.IsTableChipTrans = true;
    settings.objectMoveSpeed = 3.5;
    settings.backCardSprite = "spritebundle/Card_Option/Original/CardBack.png";
    settings.turnSprites = {"GamePlaying/LIAM", "no/such/sprite"};
    SeatContext filled;
    take_scene_settings(filled, settings);
    EXPECT_TRUE(filled.IsTableChipTrans);
    EXPECT_EQ(filled.objectMoveSpeed, 3.5);
    EXPECT_EQ(filled.backCardSprite, "spritebundle/Card_Option/Original/CardBack.png") << "kept as it is";
    EXPECT_EQ(filled.turnSprites[0], "spritebundle/GamePlaying/LIAM.png") << "looked up by name";
    EXPECT_EQ(filled.turnSprites[1], "");
}

} // namespace
} // namespace holdem::table
