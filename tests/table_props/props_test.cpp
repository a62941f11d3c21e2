/*
 * Tests the table's props on bare nodes: match sounds, the result banner, card props, the skeleton
 * button and the animation cyclers. The Props fixture points the shared asset loader and sound
 * manager at its own file source and fake audio and detaches both at the end; the derived fixtures
 * add the nodes a group needs. Time passes only through loop.tick, so delays and animations are
 * checked at exact frames. Where a result depends on particular random draws, the test supplies a
 * scripted source.
 */
#include "client/core/assets.h"
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/animator.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/skeletal_animation.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/testing/fake_audio.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_bundle_loader.h"
#include "client/present/cards/card_info.h"
#include "client/present/sound/sound_manager.h"
#include "client/table/props/card_object.h"
#include "client/table/props/game_result_banner.h"
#include "client/table/props/idle_cyclers.h"
#include "client/table/props/player_match_sfx_list.h"
#include "client/table/props/skeleton_button.h"

#include <gtest/gtest.h>

#include <vector>

namespace holdem::table {
namespace {

using core::Vec3;

constexpr double frame = 1.0 / 60.0;

class Props : public ::testing::Test {
protected:
    Props() {
        present::AssetBundleLoader::instance().set_source(&assets);
        present::SoundManager::instance().attach(&audio);
    }
    ~Props() override {
        // Both singletons outlive the fixture and would otherwise keep pointers to its members.
        present::SoundManager::instance().attach(nullptr);
        present::AssetBundleLoader::instance().set_source(nullptr);
    }

    // Reads the assets in the source tree, so the checks for existing files below look at the
    // actual sound files.
    core::FileAssetSource assets{HOLDEM_SOURCE_DIR "/assets"};
    core::testing::FakeAudio audio{2};
    core::FrameLoop loop;
};

TEST_F(Props, MatchSoundsPlayTheirListEntries) {
    core::Node table("Table");
    auto& list = table.add<PlayerMatchSFXList>();
    EXPECT_EQ(list.main_Audio_List.size(), 15u);
    // The enum value is used as the index, so the list has to keep the order of the enum.
    EXPECT_EQ(list.main_Audio_List[static_cast<int>(core::MainPlaying_SFX_List::Timer)].name, "Timer");
    for (const auto& clip : list.main_Audio_List)
        EXPECT_TRUE(assets.exists(clip.path)) << clip.path;
    for (const auto* voices : {&list.male_Audio_List, &list.female_Audio_List})
        for (const auto& clip : *voices)
            EXPECT_TRUE(assets.exists(clip.path)) << clip.path;

    // The last argument picks the voice, 0 for male and 1 for female. The second call lands on the
    // other effect because the first is still in use.
    list.PlayActionSound(core::Action_SFX_List::CALL, 0);
    list.PlayActionSound(core::Action_SFX_List::CALL, 1);
    EXPECT_EQ(audio.fake_effect(0).clip().path, "sound/voice/male/CALL.ogg");
    EXPECT_EQ(audio.fake_effect(1).clip().path, "sound/voice/female/CALL.ogg");
    list.PlayBackgroundSound(core::Match_BGM_List::Victory);
    EXPECT_EQ(audio.fake_music().clip().name, "Victory");
    EXPECT_EQ(audio.fake_music().loop(), core::AudioLoop::Once);
}

TEST_F(Props, DelayedSoundWaitsItsSeconds) {
    core::Node table("Table");
    auto& list = table.add<PlayerMatchSFXList>();
    list.PlayMainSFX(0.5, core::MainPlaying_SFX_List::ChipMove);
    // 29 frames are about 0.483 s, just short of the delay. Two more are allowed below, since the
    // added-up frame times may fall slightly short of 0.5.
    for (int i = 0; i < 29; ++i)
        loop.tick(frame);
    EXPECT_EQ(audio.fake_effect(0).plays, 0);
    loop.tick(frame);
    loop.tick(frame);
    EXPECT_EQ(audio.fake_effect(0).clip().name, "ChipMove");
}

TEST_F(Props, AShortListIsReportedNotOverrun) {
    core::Node table("Table");
    auto& list = table.add<PlayerMatchSFXList>();
    // Leaves only indexes 0 and 1, so the entry for ChipMove is past the end and nothing may be
    // played.
    list.main_Audio_List.resize(2);
    list.PlayMainSFX(core::MainPlaying_SFX_List::ChipMove);
    EXPECT_EQ(audio.fake_effect(0).plays, 0);
}

class Banner : public Props {
protected:
    Banner() {
        core::Node& banner = root.add_child("ResultBanner");
        // Hidden at first, so that the test can see the animation switch it on.
        banner.set_active(false);
        picture = &banner.add_child("Picture").add<core::Image>();
        // The component sits on the parent, which stays active while the banner itself is hidden.
        result = &root.add<GameResultBanner>();
        result->resultBanner = banner.ref();
        result->resultImage = banner.find("Picture")->ref();
    }
    double scale_x() const { return result->ResultBanner()->scale().x; }

    core::Node root{"Table"};
    core::Image* picture = nullptr;
    GameResultBanner* result = nullptr;
};

TEST_F(Banner, ShowsThePictureAtTwiceItsSizeAndShrinksToOne) {
    result->ResultAnimation("Flush");
    EXPECT_EQ(picture->sprite(), "spritebundle/GameResult/Flush.png");
    EXPECT_TRUE(result->ResultBanner()->active_self());
    EXPECT_EQ(result->ResultBanner()->scale(), (Vec3{2, 2, 1}));
    // 1/16 s has an exact binary form, which allows exact comparison. The scale drops by 10 per
    // second, here 0.625 a tick: 2, 1.375, 0.75.
    loop.tick(0.0625);
    EXPECT_EQ(scale_x(), 1.375);
    loop.tick(0.0625);
    EXPECT_EQ(scale_x(), 0.75) << "the last shrink may overshoot";
    // The tick after the overshoot puts the scale back to exactly 1, and the later ones leave it
    // there.
    loop.tick(0.0625);
    EXPECT_EQ(result->ResultBanner()->scale(), (Vec3{1, 1, 1}));
    for (int i = 0; i < 5; ++i)
        loop.tick(0.05);
    EXPECT_EQ(result->ResultBanner()->scale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(result->ResultBanner()->active_self()) << "the table hides it";
}

TEST_F(Banner, ASecondStartRestartsFromTwice) {
    result->ResultAnimation("Straight");
    loop.tick(0.06);
    EXPECT_LT(scale_x(), 2);
    result->ResultAnimation("Royal Straight Flush");
    EXPECT_EQ(scale_x(), 2);
    EXPECT_EQ(picture->sprite(), "spritebundle/GameResult/Royal Straight Flush.png");
    // At 10 per second one shrink takes 0.3 off, giving 1.7. If the first animation were still
    // running too, the result would be 1.4.
    loop.tick(0.03);
    EXPECT_NEAR(scale_x(), 1.7, 1e-9) << "one shrink per frame, not two";
}

TEST_F(Banner, AnUnsafeHandNameLoadsNoPicture) {
    // The hand name becomes part of the picture's path, and this one would lead out of the
    // GameResult folder. The sprite has to stay empty.
    result->ResultAnimation("../../etc/passwd");
    EXPECT_EQ(picture->sprite(), "");
}

TEST_F(Props, CardPropDealsItselfAFaceAndNamesItselfByIt) {
    // Starts from a new instance, so that cards dealt by earlier tests have no influence.
    present::CardInfo::destroy_instance();
    core::Well512 random{3};
    present::CardInfo::instance().set_random(&random);
    core::Node table("Table");
    core::Node& loose = table.add_child("Card");
    auto& prop = loose.add<CardObject>();
    // Being under a node of this name is what makes the prop a hand card. The node is in place
    // before the component is added, so the component can see its parent.
    core::Node& hand = table.add_child(std::string(hand_object_name));
    core::Node& held = hand.add_child("Card");
    auto& hand_prop = held.add<CardObject>();

    EXPECT_FALSE(prop.HandCard);
    EXPECT_EQ(loose.name(), std::to_string(prop.face()));
    const auto* slots = loose.get<present::MaterialSlots>();
    ASSERT_TRUE(slots);
    // The face goes into the third material slot, under the name CardInfo gives it.
    EXPECT_EQ(slots->slots().at(2).name, present::CardInfo::face_name(prop.face()));

    EXPECT_TRUE(hand_prop.HandCard);
    EXPECT_EQ(held.name(), std::to_string(hand_prop.face()));
    EXPECT_FALSE(held.get<present::MaterialSlots>()) << "a hand card's materials are the hand's";
    EXPECT_NE(prop.face(), hand_prop.face());
    // The generator is a local variable, so the shared instance that points to it must go before
    // the test returns.
    present::CardInfo::destroy_instance();
}

class Skeleton : public Props {
protected:
    Skeleton() {
        auto& skeleton = node.add<core::SkeletalAnimation>();
        // The intro's length of 0.5 s is what the frame counts in the tests below are based on.
        skeleton.set_clips({{"Idle", 1.0}, {"Intro", 0.5}});
        node.add<core::Button>();
    }
    const std::string& playing() const { return node.get<core::SkeletalAnimation>()->current_clip(); }
    core::Node node{"StartButton"};
};

TEST_F(Skeleton, IntroOnceThenIdleLooping) {
    // Adding the component starts the intro at once, before any frame has run.
    auto& button = node.add<SkeletonButton>();
    EXPECT_TRUE(button.isPlayAnim);
    EXPECT_EQ(playing(), "Intro");
    // 29 frames end just before 0.5 s; the two ticks after the check carry the clip past its end.
    for (int i = 0; i < 29; ++i)
        loop.tick(frame);
    EXPECT_EQ(playing(), "Intro");
    loop.tick(frame);
    loop.tick(frame);
    EXPECT_EQ(playing(), "Idle");
    EXPECT_EQ(node.get<core::SkeletalAnimation>()->loop(), core::AnimationLoop::Loop);
    EXPECT_FALSE(button.isPlayAnim);
}

TEST_F(Skeleton, RestartIsIgnoredWhileTheIntroRunsAndTapsFireTheClick) {
    auto& button = node.add<SkeletonButton>();
    int clicks = 0;
    button.on_click().add([&clicks] { ++clicks; });
    loop.tick(0.25);
    // Comes halfway through the intro. The 20 frames that follow reach about 0.58 s, past the end
    // of the first intro but before 0.75 s, where a restarted one would end.
    button.OnSkeletonReStart();
    for (int i = 0; i < 20; ++i)
        loop.tick(frame);
    EXPECT_EQ(playing(), "Idle") << "the first intro ended on time";
    // With the intro over, the same call takes effect immediately.
    button.OnSkeletonReStart();
    EXPECT_EQ(playing(), "Intro");
    node.get<core::Button>()->click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Skeleton, NoIntroWhenNotAskedAtStart) {
    // Built on its own and attached later, because the flag has to be cleared before attaching,
    // which is when the intro would start.
    auto button = std::make_unique<SkeletonButton>();
    button->isAwakePlay = false;
    node.attach(std::move(button));
    EXPECT_EQ(playing(), "");
}

// A random source that replays a script of values (then repeats the last).
class Scripted : public core::UniformRandom {
public:
    explicit Scripted(std::vector<std::uint32_t> values) : m_values(std::move(values)) {}
    std::uint32_t next_uint32() override {
        // The index stops at the last entry. The script must hold at least one value, as size() -
        // 1 would wrap around for an empty one.
        const auto value = m_values[std::min(m_next, m_values.size() - 1)];
        ++m_next;
        return value;
    }

private:
    std::vector<std::uint32_t> m_values;
    std::size_t m_next = 0;
};

class Cyclers : public Props {
protected:
    core::Animator& character() {
        auto& animator = node.add<core::Animator>();
        std::vector<core::AnimatorState> states{{"Idle", 1, true}};
        // The standby states are numbered from 1, while the cycler's values start at 0.
        for (int i = 1; i <= 8; ++i)
            states.push_back({"Standby_" + std::to_string(i), 1, true});
        animator.set_states(states, "Idle");
        return animator;
    }
    core::Node node{"Dealer"};
};

TEST_F(Cyclers, StandbyNeverRepeatsTheSameValueTwiceInARow) {
    core::Animator& animator = character();
    auto cycler = std::make_unique<ExtraAni>();
    // Each value is offered again right after it was drawn: only a fresh draw avoids the repeat.
    Scripted random({2, 2, 2, 6, 6, 1, 3});
    // Set before attaching, so that the very first draw already comes from the script.
    cycler->set_random(&random);
    // The reference is taken before the pointer is moved; from then on the node owns the
    // component.
    ExtraAni& standby = *cycler;
    node.attach(std::move(cycler));
    loop.tick(frame);
    EXPECT_TRUE(animator.trigger_set("Play"));
    // The first value is 2, and value 2 belongs to the third state.
    EXPECT_EQ(standby.remembered_state(), "Standby_3");

    // The character never plays the remembered state, so every frame moves on to a new value.
    std::vector<int> values{standby.value()};
    for (int i = 0; i < 3; ++i) {
        // Cleared by hand, so that finding it set after the tick proves this frame set it again.
        animator.reset_trigger("Play");
        loop.tick(frame);
        EXPECT_TRUE(animator.trigger_set("Play"));
        EXPECT_EQ(animator.get_integer("Random"), standby.value());
        values.push_back(standby.value());
    }
    // Traced through the script: 2 is taken, the next two 2s are refused and 6 is taken, the
    // second 6 is refused and 1 is taken, then 3.
    EXPECT_EQ(values, (std::vector<int>{2, 6, 1, 3}));
}

TEST_F(Cyclers, StandbyStaysInRangeAndChangesOnEveryMove) {
    core::Animator& animator = character();
    auto cycler = std::make_unique<ExtraAni>();
    // A fixed seed makes the forty moves the same on each run.
    core::Well512 random{11};
    cycler->set_random(&random);
    ExtraAni& standby = *cycler;
    node.attach(std::move(cycler));
    loop.tick(frame);
    for (int i = 0; i < 40; ++i) {
        const int previous = standby.value();
        animator.reset_trigger("Play");
        loop.tick(frame);
        ASSERT_TRUE(animator.trigger_set("Play"));
        EXPECT_NE(standby.value(), previous) << "move " << i;
        EXPECT_GE(standby.value(), 0);
        // Eight values, one for each standby state.
        EXPECT_LT(standby.value(), 8);
    }
}

TEST_F(Cyclers, ActionStatesFireTheirTriggerOnce) {
    core::Animator& animator = character();
    auto cycler = std::make_unique<AnimatorScript>();
    AnimatorScript& script = *cycler;
    node.attach(std::move(cycler));
    loop.tick(frame);
    // No random source is set here, so only the range of 0 to 4 can be checked.
    const int idle = animator.get_integer("Idle");
    EXPECT_GE(idle, 0);
    EXPECT_LT(idle, 5);
    script.state = StateAni::FOLD;
    loop.tick(frame);
    // The request is used up in the frame that fires the trigger, which is what stops it from
    // firing again.
    EXPECT_EQ(script.state, StateAni::NONE);
    EXPECT_TRUE(animator.trigger_set("FOLD"));

    // Without this the trigger from the first firing could still be set and the last check would
    // prove nothing.
    animator.reset_trigger("FOLD");
    for (int i = 0; i < 10; ++i)
        loop.tick(frame);
    EXPECT_FALSE(animator.trigger_set("FOLD")) << "fired again without being asked";
}

TEST_F(Cyclers, CharacterIdlePicksADifferentValueWhenTheStateMovesOn) {
    core::Animator& animator = character();
    auto cycler = std::make_unique<CharacterAnimation>();
    Scripted random({3, 3, 3, 5});
    cycler->set_random(&random);
    CharacterAnimation& idle = *cycler;
    node.attach(std::move(cycler));
    // Draws the first value at once, without a frame.
    idle.ReStart();
    EXPECT_EQ(idle.value(), 3);
    // While this flag is set, the frames below must not bring a new value.
    animator.set_bool("ActionPlay", true);
    for (int i = 0; i < 12; ++i)
        loop.tick(frame);
    EXPECT_EQ(idle.value(), 3) << "no change while an action plays";
    animator.set_bool("ActionPlay", false);
    for (int i = 0; i < 8; ++i)
        loop.tick(frame);
    // Once the flag is cleared, the two 3s left in the script are skipped and 5 is taken, which
    // also has to reach the animator.
    EXPECT_EQ(idle.value(), 5) << "3 again is refused";
    EXPECT_EQ(animator.get_integer("Idle"), 5);
}

} // namespace
} // namespace holdem::table
