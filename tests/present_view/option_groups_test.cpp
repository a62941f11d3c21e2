// The settings' two small controls: a switch drawn by its button's own image, and a picker of
// sprites stepped by two arrows. Both give their sprites back when they go.
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/present/view/option_arrow_group.h"
#include "client/present/view/option_button_group.h"

#include <gtest/gtest.h>

#include <memory>

namespace holdem::present {
namespace {

// A root node with helpers to add views to it. The root owns the nodes, so the references handed
// out stay good as long as the Views object lives.
struct Views {
    core::Node root{"Root"};
    core::Node& add(const std::string& name, bool with_image = true, bool with_button = true) {
        core::Node& node = root.add_child(name);
        // The image starts with a sprite of its own, so a sprite found cleared later was cleared
        // by the group under test.
        if (with_image)
            node.add<core::Image>().set_sprite("start");
        if (with_button)
            node.add<core::Button>();
        return node;
    }
    static core::Ref<core::Button> button(core::Node& node) {
        return core::ref_of(*node.get<core::Button>());
    }
    static const std::string& sprite(core::Node& node) { return node.get<core::Image>()->sprite(); }
};

TEST(OptionButtonGroup, ShowsTheSpriteOfAStateWithinItsList) {
    struct Case {
        int index;
        const char* shown;
    };
    for (const Case c : {Case{0, "on"}, Case{1, "off"}, Case{2, "off"}, Case{-1, "off"}}) {
        SCOPED_TRACE(c.index);
        Views views;
        core::Node& node = views.add("Switch");
        OptionButtonGroup group(Views::button(node), {"on", "off"});
        // Puts the switch into a known state first. Indexes 2 and -1 fall outside the two-entry
        // list and must leave "off" showing, neither clearing it nor wrapping around to "on".
        group.SetSprite(1);
        group.SetSprite(c.index);
        EXPECT_EQ(Views::sprite(node), c.shown);
    }
}

TEST(OptionButtonGroup, ABareButtonOrNoneShowsNothingAndKeepsGoing) {
    Views views;
    core::Node& bare = views.add("Bare", /*with_image=*/false);
    OptionButtonGroup without_image(Views::button(bare), {"on", "off"});
    without_image.SetSprite(0);
    // Built without a button at all, so SetSprite has nothing to reach.
    OptionButtonGroup without_button;
    without_button.SetSprite(0);
    EXPECT_EQ(bare.get<core::Image>(), nullptr);
}

TEST(OptionButtonGroup, GoingTakesItsSpriteOffTheButton) {
    Views views;
    core::Node& node = views.add("Switch");
    {
        OptionButtonGroup group(Views::button(node), {"on", "off"});
        group.SetSprite(0);
        // The move must hand over the button. Had the old group kept it, two groups would hold the
        // same button and clear its sprite; the empty m_EventButton shows that it let go.
        OptionButtonGroup moved = std::move(group);
        EXPECT_EQ(Views::sprite(node), "on");
        EXPECT_FALSE(group.m_EventButton);
    }
    EXPECT_EQ(Views::sprite(node), "");
    // A group whose button went first goes quietly.
    auto doomed = std::make_unique<core::Node>("Doomed");
    doomed->add<core::Image>();
    OptionButtonGroup orphan(core::ref_of(doomed->add<core::Button>()), {"a"});
    // The button is destroyed while the group still refers to it. SetSprite, and the group's
    // destructor at the end of the test, then have to cope with its absence.
    doomed.reset();
    orphan.SetSprite(0);
}

TEST(OptionArrowGroup, ArrowsRunTheirStepsWhileThePickerLives) {
    Views views;
    core::Node& left = views.add("Left");
    core::Node& right = views.add("Right");
    core::Node& show = views.add("Show", true, false);
    // Declared outside the picker's scope because the handlers hold it by reference and the arrows
    // are clicked again after the picker is gone.
    int steps = 0;
    {
        OptionArrowGroup picker(Views::button(left), Views::button(right),
                                core::ref_of(*show.get<core::Image>()), {"a", "b"});
        picker.SetButtonEvent([&steps] { steps -= 1; }, [&steps] { steps += 10; });
        EXPECT_TRUE(left.get<core::Button>()->click());
        EXPECT_TRUE(right.get<core::Button>()->click());
        // One run of each handler gives -1 + 10 = 9; a handler that didn't run would leave 10 or
        // -1.
        EXPECT_EQ(steps, 9);
        picker.SetSprite(1);
        EXPECT_EQ(Views::sprite(show), "b");
        // One past the end of the two sprites, so "b" stays.
        picker.SetSprite(2);
        EXPECT_EQ(Views::sprite(show), "b");
    }
    // The button outlives the picker, whose destructor must have taken the handler off; otherwise
    // steps would drop to 8.
    left.get<core::Button>()->click();
    EXPECT_EQ(steps, 9);
    // The arrows lose their sprites too, although SetSprite changed just the middle image.
    for (core::Node* node : {&left, &right, &show})
        EXPECT_EQ(Views::sprite(*node), "") << node->name();
}

} // namespace
} // namespace holdem::present
