/*
 * Checks the rich text parser and the scene components through their public setters, getters and
 * events. Tests without a time element use a bare component, while Toggle, Label,
 * SkeletalAnimation and Animator are mostly added to a Node. Where time matters, a FrameLoop is
 * created before the node and its tick(seconds) moves fades, clips and states forward, so expected
 * values come from adding up the ticks. As locals die in reverse order, the loop then outlives the
 * node.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/animator.h"
#include "client/core/scene/components/dropdown.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"
#include "client/core/scene/rich_text.h"
#include "common/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace holdem::core {
namespace {

// The text splits wherever the style changes, and a run holds nullopt for a style that is not set.
// Tags nest: "win" takes green from the inner tag and keeps size 30 from the outer one, and after
// both close "!" has no style again.
TEST(RichText, ColourAndSizeRuns) {
    const auto runs =
        parse_rich_text("Bet <color=#FFCC00>1,000</color> <size=30>big <color=#00FF00>win</color></size>!");
    const Color gold{1, 0xCC / 255.0, 0, 1};
    const Color green{0, 1, 0, 1};
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0], (TextRun{"Bet ", std::nullopt, std::nullopt}));
    EXPECT_EQ(runs[1], (TextRun{"1,000", gold, std::nullopt}));
    EXPECT_EQ(runs[2], (TextRun{" ", std::nullopt, std::nullopt}));
    EXPECT_EQ(runs[3], (TextRun{"big ", std::nullopt, 30}));
    EXPECT_EQ(runs[4], (TextRun{"win", green, 30}));
    EXPECT_EQ(runs[5], (TextRun{"!", std::nullopt, std::nullopt}));
}

// A tag whose value does not parse is kept as text, and so is its closing tag, as with #GG0000 or
// size=abc. A valid opening tag without a close is still consumed and styles the rest, so
// "unclosed" loses its markup.
TEST(RichText, MalformedMarkupStaysText) {
    struct Case {
        const char* text;
        const char* plain;
    };
    for (const Case& c :
         {Case{"a<color=#GG0000>b</color>", "a<color=#GG0000>b</color>"}, Case{"a</color>b", "a</color>b"},
          Case{"<size=abc>x</size>", "<size=abc>x</size>"}, Case{"<color=#FF0000>unclosed", "unclosed"},
          Case{"1 < 2", "1 < 2"}, Case{"<color=#FF000080>half</color>", "half"}})
        EXPECT_EQ(plain_text(c.text), c.plain) << c.text;
}

// Six digits give an opaque colour that is written back without alpha, while alpha 80 survives as
// a fourth pair. A missing # or a wrong digit count yields an empty optional, so callers must test
// it before dereferencing.
TEST(RichText, HexColourRoundTrip) {
    EXPECT_EQ(to_hex_color(*parse_hex_color("#12ABEF")), "#12ABEF");
    EXPECT_EQ(to_hex_color(*parse_hex_color("#12ABEF80")), "#12ABEF80");
    EXPECT_FALSE(parse_hex_color("12ABEF"));
    EXPECT_FALSE(parse_hex_color("#12AB"));
}

// 16,777,217 is 2^24 + 1, the first whole number a float cannot hold; it would come back as
// 16,777,216. The range ends just below 2^53, up to which a double keeps whole numbers exact.
TEST(Slider, MoneyAboveTwoToTheTwentyFourStaysExact) {
    Slider slider;
    slider.set_whole_numbers(true);
    slider.set_range(0, 9'007'199'254'740'000.0);
    slider.set_value(16'777'217);
    EXPECT_EQ(slider.value(), 16'777'217.0);
    slider.set_value(123'456'789'012);
    EXPECT_EQ(static_cast<long long>(slider.value()), 123'456'789'012LL);
}

// Of the five changes two notify: 500 clamps to 200, and 50 clamps to 100. The repeated 500
// changes nothing, 150 is set silently, and normalized 0.5 is 100 + 0.5 * 100 = 150, the value
// already held.
TEST(Slider, ClampsAndNotifiesOnlyOnChange) {
    Slider slider;
    slider.set_range(100, 200);
    std::vector<double> seen;
    slider.on_value_changed().add([&](double value) { seen.push_back(value); });
    slider.set_value(500);
    slider.set_value(500);
    slider.set_value(50);
    slider.set_value(150, Notify::No);
    slider.set_normalized_value(0.5);
    EXPECT_EQ(seen, (std::vector<double>{200, 100}));
    EXPECT_EQ(slider.value(), 150);
    // An empty range must give 0, since dividing by its zero width would produce NaN.
    Slider empty;
    empty.set_range(5, 5);
    EXPECT_EQ(empty.normalized_value(), 0);
}

// The click turns the toggle on and records true. Setting it on again is no change, and Notify::No
// hides the last one, so a single entry remains although the toggle ends up off.
TEST(Toggle, ClickFlipsAndNotifies) {
    Node node("Toggle");
    auto& toggle = node.add<Toggle>();
    std::vector<bool> seen;
    toggle.on_value_changed().add([&](bool on) { seen.push_back(on); });
    toggle.click();
    toggle.set_is_on(true);
    toggle.set_is_on(false, Notify::No);
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(toggle.is_on());
}

// The limit counts characters, not bytes: each Hangul syllable takes three bytes in UTF-8, so the
// cut leaves nine bytes, not three. Masking affects display_text() alone, with one star per
// character, and submit still hands out the real text.
TEST(TextField, LimitCutsWholeCharactersAndMaskHidesThem) {
    TextField field;
    field.set_character_limit(3);
    field.set_text("가나다라");
    EXPECT_EQ(field.text(), "가나다");
    field.set_content(TextContent::Password);
    EXPECT_EQ(field.display_text(), "***");
    std::string submitted;
    field.on_submit().add([&](const std::string& text) { submitted = text; });
    field.submit();
    EXPECT_EQ(submitted, "가나다");
}

// An index past the end falls to the last option, 7 to 2. Replacing the options clamps the current
// index again, 2 to 0, and an empty list gives an empty caption instead of reading out of bounds.
TEST(Dropdown, ValueStaysInsideOptions) {
    Dropdown dropdown;
    dropdown.set_options({"A", "B", "C"});
    dropdown.set_value(7);
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(dropdown.caption(), "C");
    dropdown.set_options({"X"});
    EXPECT_EQ(dropdown.value(), 0);
    dropdown.set_options({});
    EXPECT_EQ(dropdown.caption(), "");
}

TEST(Image, FillAmountIsClamped) {
    Image image;
    image.set_fill_amount(1.5);
    EXPECT_EQ(image.fill_amount(), 1);
    image.set_fill_amount(-0.5);
    EXPECT_EQ(image.fill_amount(), 0);
}

// The ticks add up to 0.25, 0.75 and 1.25 seconds of a one-second fade, so the last one overshoots
// and must stop at exactly 1.
TEST(Graphic, CrossFadeAlphaFollowsFrameTime) {
    FrameLoop loop;
    Node node("Text");
    auto& label = node.add<Label>();
    label.set_displayed_alpha(0);
    label.cross_fade_alpha(1, 1);
    loop.tick(0.25);
    EXPECT_DOUBLE_EQ(label.displayed_alpha(), 0.25);
    loop.tick(0.5);
    EXPECT_DOUBLE_EQ(label.displayed_alpha(), 0.75);
    loop.tick(0.5);
    EXPECT_EQ(label.displayed_alpha(), 1);
    EXPECT_FALSE(label.fading());
    label.cross_fade_alpha(0.2, 0);
    EXPECT_EQ(label.displayed_alpha(), 0.2) << "a zero-second fade applies at once";
}

// At time scale 2 the one-second clip needs half a second of ticks. The ten later ticks are 20
// seconds of clip time, ten passes of "idle".
TEST(SkeletalAnimation, ClipCompletesAfterItsDurationScaled) {
    FrameLoop loop;
    Node node("Dealer");
    auto& animation = node.add<SkeletalAnimation>();
    animation.set_clips({{"deal", 1.0}, {"idle", 2.0}});
    animation.set_time_scale(2);
    animation.play("deal");
    EXPECT_FALSE(animation.track0_complete());
    loop.tick(0.25);
    EXPECT_FALSE(animation.track0_complete());
    loop.tick(0.25);
    EXPECT_TRUE(animation.track0_complete());
    animation.play("idle", AnimationLoop::Loop);
    for (int i = 0; i < 10; ++i)
        loop.tick(1);
    EXPECT_FALSE(animation.track0_complete()) << "a looping clip never completes";
}

// Five seconds would finish the one-second clip many times over if an inactive node still
// advanced.
TEST(SkeletalAnimation, InactiveNodeDoesNotAdvance) {
    FrameLoop loop;
    Node node("Dealer");
    auto& animation = node.add<SkeletalAnimation>();
    animation.set_clips({{"deal", 1.0}});
    animation.play("deal");
    node.set_active(false);
    loop.tick(5);
    EXPECT_FALSE(animation.track0_complete());
}

// A clip name that is not in the list counts as complete right away, so code waiting for the end
// is not stuck.
TEST(SkeletalAnimation, MissingClipCompletesAtOnceWithALogLine) {
    std::vector<std::string> lines;
    set_log_sink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    SkeletalAnimation animation;
    animation.set_skeleton("chip");
    animation.set_clips({{"fly", 0.5}});
    animation.play("explode");
    // The sink writes to the local vector by reference, so it is removed before the vector dies,
    // and ahead of the ASSERT that can leave the test early.
    set_log_sink(nullptr);
    EXPECT_TRUE(animation.track0_complete());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("explode"), std::string::npos);
}

TEST(Animator, TransitionsOnTriggersParametersAndExitTime) {
    FrameLoop loop;
    Node node("Character");
    auto& animator = node.add<Animator>();
    animator.set_states({{"Idle", 1, true}, {"Win", 0.5, false}, {"Sad", 1, true}}, "Idle");
    // An empty source state matches every state, which lets "mood" lead to Sad from wherever the
    // animator is.
    animator.set_transitions({
        {"Idle", "Win", AnimatorCondition::Trigger, "win", 0},
        {"Win", "Idle", AnimatorCondition::ExitTime, "", 0},
        {"", "Sad", AnimatorCondition::IntEquals, "mood", -1},
    });
    EXPECT_EQ(animator.current_state(), "Idle");
    animator.set_trigger("win");
    loop.tick(0.1);
    EXPECT_EQ(animator.current_state(), "Win");
    EXPECT_FALSE(animator.trigger_set("win")) << "consumed by its transition";
    // Time in Win starts at zero after the tick that entered it: 0.25 of its 0.5 seconds gives
    // 0.5. The next 0.25 reaches the end, and the exit-time transition has led back to Idle by the
    // tick after.
    loop.tick(0.25);
    EXPECT_DOUBLE_EQ(animator.normalized_time(), 0.5);
    loop.tick(0.25);
    loop.tick(0.1);
    EXPECT_EQ(animator.current_state(), "Idle");
    animator.set_integer("mood", -1);
    loop.tick(0.1);
    EXPECT_EQ(animator.current_state(), "Sad");
    loop.tick(0.1);
    EXPECT_EQ(animator.current_state(), "Sad") << "an any-state transition does not re-enter its target";
    // Re-entering Sad on each tick would keep resetting its time to 0.
    EXPECT_GT(animator.normalized_time(), 0);
}

} // namespace
} // namespace holdem::core
