#pragma once

// How the autoplay plays a chosen move: the controls of the action panel and the bet panel, in
// the order a player uses them.

#include "client/app/runtime/autoplay_choice.h"

#include <functional>
#include <string>
#include <vector>

namespace holdem::table {
class HoldemMainScript;
}

namespace holdem::app {

// Between two inputs of a turn, and from the turn's start to its first: a hand moving at a quick
// player's pace, and past the action panel's misclick guard, which ignores a press on a button
// whose meaning changed within its 0.4 s (an opened bet panel turns the right button into OK).
inline constexpr double turn_input_pause_seconds = 0.45;

// One input: a click, or the slider moved; false when the control was not there to use.
using TurnInput = std::function<bool(table::HoldemMainScript&)>;

// The move's inputs, a pause apart; none for a clock left to run out. A bet is confirmed by the
// bet panel's own button when `ok_on_bet_panel`, else by the action panel's OK.
std::vector<TurnInput> turn_inputs(const TurnChoice& choice, bool ok_on_bet_panel);

// The middle button: what a turn falls back on when a control was missing.
bool press_check_or_call(table::HoldemMainScript& table);

std::string move_name(TurnMove move);

} // namespace holdem::app
