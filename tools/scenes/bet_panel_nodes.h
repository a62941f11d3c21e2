#pragma once

#include "client/core/scene/node.h"
#include "tools/scenes/table_layouts.h"

#include <string>

// The bet-sizing panels (`BettingPanel`, client/table/betting/betting_panel.h) and the action
// panel (`ActionPanel`) with the nodes they bind below their own.
namespace holdem::scenes {

// A bet panel over the action buttons: the slider or the keypad with its amount, the chip stacks
// that grow with the amount, the quick-set buttons and the confirm button. Hidden until opened.
core::Node& add_bet_panel(core::Node& canvas, std::string name, Vec2 at, Vec2 size);

// The three action buttons as a new hand shows them (fold, check, bet), unusable until the local
// turn, with the call amount under the middle one.
core::Node& add_action_panel(core::Node& canvas, Vec2 at, double step, Vec2 button_size);

} // namespace holdem::scenes
