#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace holdem::core {

struct AnimatorState {
    std::string name;
    double duration = 1; // seconds of one pass
    bool loop = true;
};

enum class AnimatorCondition {
    Trigger,
    BoolTrue,
    BoolFalse,
    IntEquals,
    IntNotEquals,
    IntGreater,
    IntLess,
    ExitTime
};

struct AnimatorTransition {
    std::string from; // "" for any state
    std::string to;
    AnimatorCondition condition = AnimatorCondition::Trigger;
    std::string parameter;
    int value = 0;
};

// A small state machine for animated characters: int and bool parameters, triggers, and
// transitions checked every frame in list order (the first that holds is taken; a trigger is
// consumed by the transition that uses it). Time follows the frame's scaled time times speed.
class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& other);
    std::unique_ptr<Component> clone() const override { return std::make_unique<Animator>(*this); }
    void awake() override;

    void set_states(std::vector<AnimatorState> states, std::string initial_state);
    const std::vector<AnimatorState>& states() const { return m_states; }
    void set_transitions(std::vector<AnimatorTransition> transitions) {
        m_transitions = std::move(transitions);
    }
    const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
    const std::string& initial_state() const { return m_initial; }

    int get_integer(const std::string& name) const;
    void set_integer(const std::string& name, int value) { m_ints[name] = value; }
    bool get_bool(const std::string& name) const;
    void set_bool(const std::string& name, bool value) { m_bools[name] = value; }
    void set_trigger(const std::string& name) { m_triggers.insert(name); }
    void reset_trigger(const std::string& name) { m_triggers.erase(name); }
    bool trigger_set(const std::string& name) const { return m_triggers.contains(name); }

    const std::string& current_state() const { return m_current; }
    // Passes through the current state: 0 at its start, 1 at its end (beyond 1 while looping).
    double normalized_time() const;
    // Jumps to a state; unknown names are logged and ignored.
    void play(const std::string& state);
    double speed() const { return m_speed; }
    void set_speed(double speed) { m_speed = speed; }

    void advance(double seconds);

private:
    const AnimatorState* find_state(const std::string& name) const;
    bool holds(const AnimatorTransition& transition) const;

    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::string m_initial;
    std::string m_current;
    double m_state_time = 0;
    double m_speed = 1;
    std::map<std::string, int> m_ints;
    std::map<std::string, bool> m_bools;
    std::set<std::string> m_triggers;
    Subscription m_update;
};

} // namespace holdem::core
