/*
 * Runs a machine of named states, one step per frame. awake() subscribes to the current frame
 * loop, which feeds scaled time to advance() while the component is active and enabled. advance()
 * moves the state's clock first and then asks holds() about the transitions, so a state that ends
 * in this step can be left in the same step.
 */
#include "client/core/scene/components/animator.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"
#include "common/log.h"

namespace holdem::core {

// The copy restarts in the initial state at time 0, without parameters, triggers or a
// subscription; its own awake() makes that one.
Animator::Animator(const Animator& other)
    : Component(other), m_states(other.m_states), m_transitions(other.m_transitions),
      m_initial(other.m_initial), m_current(other.m_initial), m_speed(other.m_speed) {}

void Animator::awake() {
    if (FrameLoop* loop = FrameLoop::current()) {
        m_update = loop->add_update([this, loop] {
            if (active_and_enabled())
                advance(loop->time().delta_time());
        });
    }
}

void Animator::set_states(std::vector<AnimatorState> states, std::string initial_state) {
    m_states = std::move(states);
    m_initial = std::move(initial_state);
    m_current = m_initial;
    m_state_time = 0;
}

int Animator::get_integer(const std::string& name) const {
    auto found = m_ints.find(name);
    return found == m_ints.end() ? 0 : found->second;
}

bool Animator::get_bool(const std::string& name) const {
    auto found = m_bools.find(name);
    return found != m_bools.end() && found->second;
}

const AnimatorState* Animator::find_state(const std::string& name) const {
    for (auto& state : m_states)
        if (state.name == name)
            return &state;
    return nullptr;
}

double Animator::normalized_time() const {
    const AnimatorState* state = find_state(m_current);
    if (!state)
        return 0;
    // The negated test also catches NaN. A state without length reads as finished, which avoids
    // dividing by zero and lets its ExitTime transitions hold at once.
    if (!(state->duration > 0))
        return 1;
    return m_state_time / state->duration;
}

void Animator::play(const std::string& state) {
    if (!find_state(state)) {
        log_warning("animator has no state '" + state + "'");
        return;
    }
    m_current = state;
    m_state_time = 0;
}

bool Animator::holds(const AnimatorTransition& transition) const {
    if (!transition.from.empty() && transition.from != m_current)
        return false;
    // An any-state transition does not re-enter its own target, or a bool that stays true would
    // restart the state on each step. One that names its from state may lead back to itself.
    if (transition.to == m_current && transition.from.empty())
        return false;
    switch (transition.condition) {
    case AnimatorCondition::Trigger:
        return m_triggers.contains(transition.parameter);
    case AnimatorCondition::BoolTrue:
        return get_bool(transition.parameter);
    case AnimatorCondition::BoolFalse:
        return !get_bool(transition.parameter);
    case AnimatorCondition::IntEquals:
        return get_integer(transition.parameter) == transition.value;
    case AnimatorCondition::IntNotEquals:
        return get_integer(transition.parameter) != transition.value;
    case AnimatorCondition::IntGreater:
        return get_integer(transition.parameter) > transition.value;
    case AnimatorCondition::IntLess:
        return get_integer(transition.parameter) < transition.value;
    case AnimatorCondition::ExitTime:
        return normalized_time() >= 1;
    }
    return false;
}

void Animator::advance(double seconds) {
    if (seconds > 0 && m_speed > 0) {
        m_state_time += seconds * m_speed;
        const AnimatorState* state = find_state(m_current);
        // A one-pass state stops at its end: at 1.9 of 2 seconds, a step of 0.2 at speed 1 gives
        // 2.1, which is cut to 2.
        if (state && !state->loop && m_state_time > state->duration)
            m_state_time = state->duration;
    }
    // This runs even when no time has passed, so parameters still switch states while time or
    // speed is 0.
    for (auto& transition : m_transitions) {
        if (!holds(transition))
            continue;
        if (transition.condition == AnimatorCondition::Trigger)
            m_triggers.erase(transition.parameter);
        if (find_state(transition.to)) {
            m_current = transition.to;
            m_state_time = 0;
        }
        break;
    }
}

} // namespace holdem::core
