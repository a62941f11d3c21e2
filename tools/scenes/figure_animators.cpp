/*
 * Builds the state and transition tables for the animated figures and adds the cycler component
 * that goes with them. Both machines pass through a choosing state of length 0, which a trigger
 * enters and an integer parameter leaves. States are linked by name alone, so a name must be spelt
 * the same in the state list and in each transition.
 */
#include "tools/scenes/figure_animators.h"

#include "client/core/scene/components/animator.h"
#include "client/table/props/idle_cyclers.h"

#include <string>
#include <vector>

namespace holdem::scenes {
namespace {

using core::AnimatorCondition;
using core::AnimatorState;
using core::AnimatorTransition;

// Sets the number of states and of the transitions to and from them, so the loops below stay in
// step. The Idle parameter has to stay within 0 to 7, as no other value leads out of the choosing
// state.
constexpr int idle_motions = 8;
constexpr int standby_motions = 8;
constexpr const char* actions[] = {"CHECK", "VIEW", "FOLD", "WIN"};

// Motion lengths vary a little so that neighbouring figures do not move in step.
double idle_length(int motion) {
    // Runs from 2.4 for motion 0 to 4.5 for motion 7.
    return 2.4 + 0.3 * motion;
}

} // namespace

void add_character_animator(core::Node& figure, CharacterCycler cycler) {
    const std::string choose = "Choose Idle";
    std::vector<AnimatorState> states{{choose, 0, false}};
    for (int motion = 0; motion < idle_motions; ++motion)
        states.push_back({"Idle " + std::to_string(motion), idle_length(motion), true});
    for (const char* action : actions)
        states.push_back({action, 1.2, false});

    std::vector<AnimatorTransition> transitions;
    for (const char* action : actions)
        transitions.push_back({"", action, AnimatorCondition::Trigger, action, 0});
    transitions.push_back({"", choose, AnimatorCondition::Trigger, "Play", 0});
    // "Action" changes the idle motion but never cuts an action short: it waits for the next idle.
    for (int motion = 0; motion < idle_motions; ++motion)
        transitions.push_back(
            {"Idle " + std::to_string(motion), choose, AnimatorCondition::Trigger, "Action", 0});
    // An idle has no ExitTime transition, so it goes on until a trigger ends it.
    for (int motion = 0; motion < idle_motions; ++motion)
        transitions.push_back(
            {choose, "Idle " + std::to_string(motion), AnimatorCondition::IntEquals, "Idle", motion});
    // An action that ends goes to the choosing state, which picks an idle from the current Idle
    // value without a new trigger.
    for (const char* action : actions)
        transitions.push_back({action, choose, AnimatorCondition::ExitTime, "", 0});

    auto& animator = figure.add<core::Animator>();
    animator.set_states(std::move(states), choose);
    animator.set_transitions(std::move(transitions));
    if (cycler == CharacterCycler::AnimatorScript)
        figure.add<table::AnimatorScript>();
    else
        figure.add<table::CharacterAnimation>();
}

void add_standby_animator(core::Node& figure) {
    const std::string rest = "Standby";
    const std::string choose = "Standby Choose";
    std::vector<AnimatorState> states{{rest, 1, true}, {choose, 0, false}};
    for (int motion = 1; motion <= standby_motions; ++motion)
        states.push_back({"Standby_" + std::to_string(motion), 2.5 + 0.25 * motion, false});

    std::vector<AnimatorTransition> transitions{{rest, choose, AnimatorCondition::Trigger, "Play", 0}};
    // Names count from 1 but the parameter from 0: Random 0 plays Standby_1 and Random 7 plays
    // Standby_8.
    for (int motion = 1; motion <= standby_motions; ++motion)
        transitions.push_back({choose, "Standby_" + std::to_string(motion), AnimatorCondition::IntEquals,
                               "Random", motion - 1});
    // Each motion ends in the resting state and not the choosing one, so one Play gives one
    // motion.
    for (int motion = 1; motion <= standby_motions; ++motion)
        transitions.push_back(
            {"Standby_" + std::to_string(motion), rest, AnimatorCondition::ExitTime, "", 0});

    auto& animator = figure.add<core::Animator>();
    animator.set_states(std::move(states), rest);
    animator.set_transitions(std::move(transitions));
    figure.add<table::ExtraAni>();
}

} // namespace holdem::scenes
