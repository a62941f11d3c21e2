#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"

#include <string>

namespace holdem::core {
class Animator;
class UniformRandom;
} // namespace holdem::core

namespace holdem::table {

// Behaviours that keep an animated character busy with varied idle motions. Each works on the
// Animator of its node and draws from the card art's WELL512 unless a random source is set.
class IdleCycler : public core::Component {
public:
    void set_random(core::UniformRandom* random) { m_random = random; }

protected:
    core::Animator* animator() const;
    // Uniform in [0, count) and different from `previous`.
    int pick_other(int count, int previous);
    int pick(int count);

private:
    core::UniformRandom* m_random = nullptr;
};

// `ExtraAni`: plays "Standby_1".."Standby_8" in a random order without repeating one twice in a row.
class ExtraAni : public IdleCycler {
public:
    void awake() override;
    void update();
    const std::string& remembered_state() const { return m_state; }
    int value() const { return m_value; }

private:
    void start();
    int m_value = 0;
    std::string m_state;
    bool m_started = false;
    core::Subscription m_update;
};

enum class StateAni { NONE = 0, CHECK = 1, VIEW = 2, FOLD = 3, WIN = 4 };

// `AnimatorScript`: idle motions "Idle" 0..4 changed near the end of each motion, and the
// actions a screen asks for through `StateAni`.
class AnimatorScript : public IdleCycler {
public:
    StateAni state = StateAni::NONE;

    void awake() override;
    void update();

private:
    void start();
    bool m_started = false;
    bool m_changed_this_motion = false;
    bool m_fire_action = false;
    core::Subscription m_update;
};

// `CharacterAnimation`: an idle loop over "Idle 0".."Idle 7" that a screen may restart.
class CharacterAnimation : public IdleCycler {
public:
    void ReStart();
    int value() const { return m_value; }

private:
    core::Sequence loop();
    int m_value = 0;
};

} // namespace holdem::table
