/*
 * Drives character animators with randomly picked idle motions. Two of the behaviours subscribe to
 * the frame loop and start lazily in their first update that finds an animator, while the third
 * runs as a sequence that begins with ReStart. They all write an integer parameter to choose the
 * motion, and draw again until the pick differs from the previous one.
 */
#include "client/table/props/idle_cyclers.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/animator.h"
#include "client/core/scene/node.h"
#include "client/core/util/uniform_random.h"
#include "client/present/assets/asset_bundle_loader.h"

namespace holdem::table {
namespace {

constexpr int standby_count = 8;
constexpr int action_idle_count = 5;
constexpr int character_idle_count = 8;

std::string_view trigger_name(StateAni state) {
    switch (state) {
    case StateAni::CHECK:
        return "CHECK";
    case StateAni::VIEW:
        return "VIEW";
    case StateAni::FOLD:
        return "FOLD";
    case StateAni::WIN:
        return "WIN";
    case StateAni::NONE:
        break;
    }
    return "NONE";
}

} // namespace

core::Animator* IdleCycler::animator() const {
    return node().get<core::Animator>();
}

int IdleCycler::pick(int count) {
    core::UniformRandom& random = m_random ? *m_random : present::AssetBundleLoader::instance().random();
    return random.range(0, count);
}

// Draws until the value differs, so the other values stay equally likely. With fewer than two
// choices the loop could never end, hence the early 0.
int IdleCycler::pick_other(int count, int previous) {
    if (count < 2)
        return 0;
    for (;;)
        if (const int value = pick(count); value != previous)
            return value;
}

void ExtraAni::awake() {
    if (auto* loop = core::FrameLoop::current())
        m_update = loop->add_update([this] {
            // The subscription stays in place while the component is inactive; this check is what
            // pauses it.
            if (active_and_enabled())
                update();
        });
}

void ExtraAni::start() {
    core::Animator* character = animator();
    if (!character)
        return;
    // Set only once an animator was found, so until then update tries again on each frame.
    m_started = true;
    m_value = pick(standby_count);
    character->set_integer("Random", m_value);
    character->set_trigger("Play");
    // The parameter counts from 0 and the state names from 1: a pick of 3 waits on "Standby_4".
    m_state = "Standby_" + std::to_string(m_value + 1);
}

void ExtraAni::update() {
    if (!m_started) {
        start();
        return;
    }
    core::Animator* character = animator();
    if (!character || character->current_state() == m_state)
        return;
    m_state = "Standby_" + std::to_string(m_value + 1);
    m_value = pick_other(standby_count, m_value);
    character->set_integer("Random", m_value);
    character->set_trigger("Play");
}

void AnimatorScript::awake() {
    if (auto* loop = core::FrameLoop::current())
        m_update = loop->add_update([this] {
            if (active_and_enabled())
                update();
        });
}

void AnimatorScript::start() {
    core::Animator* character = animator();
    if (!character)
        return;
    m_started = true;
    character->set_integer("Idle", pick(action_idle_count));
}

void AnimatorScript::update() {
    if (!m_started) {
        start();
        return;
    }
    core::Animator* character = animator();
    if (!character)
        return;
    if (state != StateAni::NONE) {
        character->set_trigger(std::string(trigger_name(state)));
        // Cleared after firing, so one request sets its trigger once and not on every frame.
        state = StateAni::NONE;
    }
    // Fires on the update after "Idle" was changed, since the flag is set further down.
    if (m_fire_action) {
        character->set_trigger("Action");
        m_fire_action = false;
    }
    const double through = character->normalized_time();
    // Only the fraction matters, as whole numbers are finished loops: 2.8 is 0.8 of the way
    // through the third.
    const double within_motion = through - static_cast<long long>(through);
    if (within_motion <= 0.1)
        m_changed_this_motion = false;
    // The flag allows one change per motion: 2.8 picks a new idle, 2.9 is blocked, and 3.05 arms
    // it again.
    if (within_motion > 0.75 && !m_changed_this_motion) {
        character->set_integer("Idle", pick_other(action_idle_count, character->get_integer("Idle")));
        m_changed_this_motion = true;
        m_fire_action = true;
    }
}

void CharacterAnimation::ReStart() {
    // Ends the earlier loop first, or two loops would compete for the same "Idle" parameter.
    stop_sequences();
    sequences().start(loop());
}

core::Sequence CharacterAnimation::loop() {
    core::Animator* character = animator();
    if (!character)
        co_return;
    m_value = pick(character_idle_count);
    character->set_integer("Idle", m_value);
    character->set_trigger("Play");
    for (;;) {
        co_await core::wait_seconds(0.1);
        character = animator();
        if (!character)
            co_return;
        // Waits while the chosen idle or an action is playing; once neither holds, the next idle
        // is picked.
        if (character->current_state() == "Idle " + std::to_string(m_value) ||
            character->get_bool("ActionPlay"))
            continue;
        m_value = pick_other(character_idle_count, m_value);
        character->set_integer("Idle", m_value);
        character->set_trigger("Play");
    }
}

} // namespace holdem::table
