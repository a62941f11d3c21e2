/*
 * Checks the small view components: scroll arrows and keyboard scrolling, an object that removes
 * itself, sprite clearing, and a pulsing label. Each test builds a small node tree and adds the
 * component to it; the time-driven ones then advance a FrameLoop by fixed steps. Some tests call
 * OnEnable by hand, to stand for the moment a view is shown.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/present/view/destroy_object.h"
#include "client/present/view/remove_image_component.h"
#include "client/present/view/scroll_control_with_keyboard.h"
#include "client/present/view/scroll_expansion.h"
#include "client/present/view/text_alpha_bounce.h"

#include <gtest/gtest.h>

#include <set>

namespace holdem::present {
namespace {

using namespace core;

class HorizontalList : public ::testing::Test {
protected:
    HorizontalList() {
        // The view is 400 wide and the content 1000, so 600 units can scroll and a normalised x of
        // 1 stands for 600.
        view_node.set_size({400, 100});
        content = &view_node.add_child("Content");
        content->set_size({1000, 100});
        scroll.set_horizontal(true);
        scroll.set_vertical(false);
        scroll.set_content(content);
        // Sets the start position without telling listeners, so a test begins at the left end with
        // no change event behind it.
        scroll.set_normalized_position({0, 0}, Notify::No);
    }
    FrameLoop loop;
    Node root{"Lobby"};
    Node& view_node = root.add_child("Scroll");
    ScrollView& scroll = view_node.add<ScrollView>();
    Node* content = nullptr;
    Node& left = root.add_child("Left");
    Node& right = root.add_child("Right");
};

TEST_F(HorizontalList, ArrowsShowWhereThereIsMore) {
    auto& arrows = root.add<ScrollExpansion>(ref_of(scroll), left.ref(), right.ref());
    EXPECT_FALSE(left.active_self()) << "hidden when created";
    // Enabling evaluates the current position: at x = 0 there is nothing to the left and more to
    // the right.
    arrows.OnEnable();
    EXPECT_FALSE(left.active_self());
    EXPECT_TRUE(right.active_self());
    scroll.set_normalized_position({0.5, 0});
    EXPECT_TRUE(left.active_self());
    EXPECT_TRUE(right.active_self());
    scroll.set_normalized_position({1, 0});
    EXPECT_TRUE(left.active_self());
    EXPECT_FALSE(right.active_self());
}

TEST_F(HorizontalList, NarrowContentNeverShowsTheRightArrow) {
    // 300 units of content fit into the 400 wide view, so there is nothing to scroll to at any
    // position.
    content->set_size({300, 100});
    root.add<ScrollExpansion>(ref_of(scroll), left.ref(), right.ref()).OnEnable();
    for (double x : {0.0, 0.5, 1.0}) {
        scroll.set_normalized_position({x, 0});
        EXPECT_FALSE(right.active_self()) << x;
        EXPECT_FALSE(left.active_self()) << x << ": left stays as it was (hidden)";
    }
}

TEST_F(HorizontalList, HeldArrowKeysScrollAndPinAtTheEnds) {
    // The key callback captures this set by reference, so assigning to it changes which keys the
    // next tick sees as held.
    std::set<Key> held;
    auto& keys =
        root.add<ScrollControlWithKeyboard>(ref_of(scroll), [&](Key key) { return held.contains(key); });
    // The step counts per frame, not per second: a single tick of 0.016 seconds moves the full 150
    // units.
    keys.sensitivity = 150; // a quarter of the 600 units that can scroll
    held = {Key::RightArrow};
    loop.tick(0.016);
    EXPECT_DOUBLE_EQ(scroll.normalized_position().x, 0.25);
    // Without pinning, ten more steps would end at 2.75.
    for (int i = 0; i < 10; ++i)
        loop.tick(0.016);
    EXPECT_DOUBLE_EQ(scroll.normalized_position().x, 1.0) << "pinned at the right end";
    held = {Key::LeftArrow, Key::RightArrow};
    loop.tick(0.016);
    EXPECT_DOUBLE_EQ(scroll.normalized_position().x, 0.75) << "left wins when both are held";
    held = {Key::LeftArrow};
    // Three steps bring 0.75 down to 0; the other seven push against the left end.
    for (int i = 0; i < 10; ++i)
        loop.tick(0.016);
    EXPECT_DOUBLE_EQ(scroll.normalized_position().x, 0.0);
    held = {Key::UpArrow};
    loop.tick(0.016);
    EXPECT_DOUBLE_EQ(scroll.normalized_position().y, 0.0) << "a horizontal view ignores up and down";
}

TEST(VerticalList, UpScrollsTowardsTheTop) {
    FrameLoop loop;
    Node view_node("Scroll");
    view_node.set_size({100, 200});
    Node& content = view_node.add_child("Content");
    content.set_size({100, 600});
    auto& scroll = view_node.add<ScrollView>();
    scroll.set_content(&content);
    scroll.set_normalized_position({0, 0.5}, Notify::No);
    Key down = Key::UpArrow;
    auto& keys =
        view_node.add<ScrollControlWithKeyboard>(ref_of(scroll), [&](Key key) { return key == down; });
    // 600 of content in a view of 200 leaves 400 to scroll, so one step is 100 / 400 = 0.25. A
    // normalised y of 1 is the top, which is why Up raises it from 0.5 to 0.75.
    keys.sensitivity = 100;
    loop.tick(0.016);
    EXPECT_DOUBLE_EQ(scroll.normalized_position().y, 0.75);
    loop.tick(0.016);
    // The first of these two ticks already reaches 1.0; the second must not go past it.
    loop.tick(0.016);
    EXPECT_DOUBLE_EQ(scroll.normalized_position().y, 1.0);
    down = Key::DownArrow;
    loop.tick(0.016);
    EXPECT_DOUBLE_EQ(scroll.normalized_position().y, 0.75);
}

TEST(DestroyObjectTest, GoesOneSecondAfterItIsShown) {
    FrameLoop loop;
    Node root("Table");
    Node& effect = root.add_child("Effect");
    effect.add<DestroyObject>();
    // Seven ticks make 0.875 seconds, just short of the limit; the eighth completes the second.
    // Steps of 0.125 add up exactly, so the boundary is sharp.
    for (int i = 0; i < 7; ++i)
        loop.tick(0.125);
    EXPECT_EQ(root.child_count(), 1u);
    loop.tick(0.125);
    EXPECT_EQ(root.child_count(), 0u);
}

TEST(DestroyObjectTest, HiddenObjectWaitsUntilShown) {
    FrameLoop loop;
    Node root("Table");
    Node& effect = root.add_child("Effect");
    effect.set_active(false);
    auto& self_removing = effect.add<DestroyObject>();
    // Two seconds pass while hidden, twice the lifetime, and none of it may count.
    for (int i = 0; i < 16; ++i)
        loop.tick(0.125);
    EXPECT_EQ(root.child_count(), 1u);
    effect.set_active(true);
    // Enabling twice must not lengthen the wait: the object still goes within the eight ticks, one
    // second, that follow.
    self_removing.OnEnable();
    self_removing.OnEnable();
    for (int i = 0; i < 8; ++i)
        loop.tick(0.125);
    EXPECT_EQ(root.child_count(), 0u);
}

TEST(ResetSprite, ClearsTheImageAndTheHandle) {
    Node arrow("Arrow");
    auto& image = arrow.add<Image>();
    image.set_sprite("arrow_left");
    NodeRef element = arrow.ref();
    RemoveImageComponent::ResetSprite(element);
    EXPECT_EQ(image.sprite(), "");
    EXPECT_FALSE(element);
    // The handle was emptied by the first call, so this one has no node to work on.
    RemoveImageComponent::ResetSprite(element); // absent: nothing happens

    image.set_sprite("preview");
    // A handle straight to the image is accepted as well as one to its node, and is emptied the
    // same way.
    Ref<Image> direct = ref_of(image);
    RemoveImageComponent::ResetSprite(direct);
    EXPECT_EQ(image.sprite(), "");
    EXPECT_FALSE(direct);

    // With no image there is no sprite to clear, yet the handle is still emptied.
    Node plain("NoImage");
    NodeRef bare = plain.ref();
    RemoveImageComponent::ResetSprite(bare);
    EXPECT_FALSE(bare);
}

TEST(TextAlphaBounceTest, PulsesItsOwnLabelWhenNoTargetIsSet) {
    FrameLoop loop;
    Node node("Tip");
    auto& label = node.add<Label>();
    auto& pulse = node.add<TextAlphaBounce>();
    // Set before OnEnable starts the pulse. With 1 the alpha climbs by 0.125 in a tick of 0.125
    // seconds, so four ticks reach 0.5.
    pulse.Count = 1;
    pulse.OnEnable();
    EXPECT_EQ(label.displayed_alpha(), 0.0);
    for (int i = 0; i < 4; ++i)
        loop.tick(0.125);
    EXPECT_DOUBLE_EQ(label.displayed_alpha(), 0.5);
    for (int i = 0; i < 4; ++i)
        loop.tick(0.125);
    // Eight ticks add up to a full rise, but the turn at the top and the first step down fall into
    // the same tick, so 1.0 itself is not what the test sees.
    EXPECT_DOUBLE_EQ(label.displayed_alpha(), 0.875) << "one step down from fully shown";
    for (int i = 0; i < 8; ++i)
        loop.tick(0.125);
    EXPECT_DOUBLE_EQ(label.displayed_alpha(), 0.0);
    // No target was given, so the component entered its own node's label in the list, once.
    EXPECT_EQ(pulse.Target.size(), 1u);
}

} // namespace
} // namespace holdem::present
