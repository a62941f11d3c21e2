/*
 * Turns a chosen move into a list of callable inputs that work the table's own buttons, slider and
 * keypad. Building the list touches nothing on the table; the caller runs the inputs in order, and
 * each one looks up its panel again when it runs. That late lookup matters because the first input
 * of a bet is what opens the bet panel the next ones need. An input gives false when its control
 * is missing or the click is not taken, and press_check_or_call is there as the way out.
 */
#include "client/app/runtime/autoplay_turn.h"

#include "client/core/input/input.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/slider.h"
#include "client/core/scene/node.h"
#include "client/table/betting/action_panel.h"
#include "client/table/betting/betting_panel.h"
#include "client/table/betting/keypad_entry.h"
#include "client/table/controller/holdem_main_script.h"

#include <cmath>

namespace holdem::app {
namespace {

using table::BettingPanel;
using table::HoldemMainScript;

// False when there is no panel, the slot is empty or the click is refused, tested in that order so
// nothing null is reached. The index itself is not tested; callers here pass 0 to 2.
bool press_action_button(HoldemMainScript& table, std::size_t button) {
    table::ActionPanel* panel = table.action_panel();
    return panel && panel->actionButton[button] && core::click(panel->actionButton[button]->node());
}

// Finds the control by its node name, so the names used below must match those in the panel's
// scene.
bool press_on_bet_panel(HoldemMainScript& table, std::string_view name) {
    BettingPanel* panel = table.bet_panel();
    core::Node* node = panel ? panel->node().find_by_name(name) : nullptr;
    return node && core::click(*node);
}

// Where between the open panel's bounds the share lies.
std::int64_t amount_at(const BettingPanel& panel, double share) {
    // With bounds 200 to 1000, a share of 0.25 gives 200 + 200 = 400; share 0 gives the lower
    // bound and 1 the upper. Halves round away from zero: 100 to 301 at 0.5 is 100 + 101 = 201.
    const table::BetBounds bounds = panel.Bounds();
    return bounds.lower +
           static_cast<std::int64_t>(std::llround(share * static_cast<double>(bounds.upper - bounds.lower)));
}

TurnInput action_button(std::size_t button) {
    return [button](HoldemMainScript& table) { return press_action_button(table, button); };
}

} // namespace

bool press_check_or_call(HoldemMainScript& table) {
    return press_action_button(table, 1);
}

// Fold and check-or-call return their single click at once, so only the four bets reach the
// confirming input at the end. The lambdas copy what they need from the choice, which may be gone
// when they run.
std::vector<TurnInput> turn_inputs(const TurnChoice& choice, bool ok_on_bet_panel) {
    std::vector<TurnInput> inputs;
    switch (choice.move) {
    case TurnMove::Fold:
        return {action_button(0)};
    case TurnMove::CheckOrCall:
        return {action_button(1)};
    case TurnMove::LetClockRunOut:
        return {};
    case TurnMove::BetBySlider:
        inputs = {action_button(2), [share = choice.share](HoldemMainScript& table) {
                      BettingPanel* panel = table.bet_panel();
                      // The panel can exist while closed, so it must also be open before its
                      // slider is moved.
                      if (!panel || !panel->IsOpen() || !panel->bettingSlider)
                          return false;
                      panel->bettingSlider->set_value(static_cast<double>(amount_at(*panel, share)));
                      return true;
                  }};
        break;
    case TurnMove::BetByKeypad:
        inputs = {action_button(2),
                  [](HoldemMainScript& table) { return press_on_bet_panel(table, "keypadModeButton"); },
                  [share = choice.share](HoldemMainScript& table) {
                      BettingPanel* panel = table.bet_panel();
                      // Clears the entry first, so the digits do not follow an amount already
                      // typed. The amount is worked out now, from the bounds of the open panel,
                      // and the first key that fails ends the input.
                      if (!panel ||
                          !press_on_bet_panel(table, "keypadKey_" + std::to_string(table::keypad_key::clear)))
                          return false;
                      for (int key : keypad_keys_for(amount_at(*panel, share)))
                          if (!press_on_bet_panel(table, "keypadKey_" + std::to_string(key)))
                              return false;
                      return true;
                  }};
        break;
    case TurnMove::BetByQuickSet:
        inputs = {action_button(2), [which = choice.quick_set](HoldemMainScript& table) {
                      return press_on_bet_panel(table, "quickSetButton_" + std::to_string(which));
                  }};
        break;
    case TurnMove::AllIn:
        inputs = {action_button(2),
                  [](HoldemMainScript& table) { return press_on_bet_panel(table, "quickSetButton_Max"); }};
        break;
    }
    if (ok_on_bet_panel)
        inputs.push_back([](HoldemMainScript& table) {
            BettingPanel* panel = table.bet_panel();
            return panel && panel->betOrRaiseButton && core::click(panel->betOrRaiseButton->node());
        });
    else
        inputs.push_back(action_button(2));
    return inputs;
}

// An all-in is named after the control it uses, the quick-set button for the maximum.
std::string move_name(TurnMove move) {
    switch (move) {
    case TurnMove::Fold:
        return "fold";
    case TurnMove::CheckOrCall:
        return "check-or-call";
    case TurnMove::BetBySlider:
        return "slider";
    case TurnMove::BetByKeypad:
        return "keypad";
    case TurnMove::BetByQuickSet:
        return "quick-set";
    case TurnMove::AllIn:
        return "quick-set-max";
    case TurnMove::LetClockRunOut:
        return "clock";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

} // namespace holdem::app
