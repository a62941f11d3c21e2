#pragma once

// The autoplay's decisions: which of the player's controls it uses at its turn and between turns,
// drawn from a seeded generator so that a run can be repeated.

#include "client/core/util/uniform_random.h"

#include <cstdint>
#include <vector>

namespace holdem::app {

// What the local turn offers, as the action panel shows it.
struct TurnSituation {
    // The middle button reads "CHECK".
    bool can_check = false;
    // The street's top (`TableTopChip`), the seat's commitment on the street (`PrevChips`) and its
    // chips behind (`User_InGameChips`).
    std::int64_t top = 0;
    std::int64_t committed = 0;
    std::int64_t behind = 0;
};

enum class TurnMove {
    Fold,           // the left button
    CheckOrCall,    // the middle button
    BetBySlider,    // the right button, the slider, then OK
    BetByKeypad,    // the right button, the keypad mode and its keys, then OK
    BetByQuickSet,  // the right button, a quick-set button, then OK
    AllIn,          // the right button, the quick-set maximum, then OK
    LetClockRunOut, // nothing: the turn's clock folds
};

struct TurnChoice {
    TurnMove move = TurnMove::CheckOrCall;
    // Where between the bet panel's bounds the slider or keypad amount lies, 0 to 1.
    double share = 0;
    // The quick-set button, 1 to 5.
    int quick_set = 1;
};

// The moves the turn allows: a bet or raise only with more chips than calling the top takes.
std::vector<TurnMove> legal_moves(const TurnSituation& turn);

TurnChoice pick_turn(const TurnSituation& turn, core::UniformRandom& random);

// Between turns: a pre-action toggle set now and then.
enum class PreAction { None, CheckFold, CheckCall };
PreAction pick_pre_action(core::UniformRandom& random);

// Whether the squeeze overlay is dragged open rather than left to close by itself.
bool pick_squeeze_drag(core::UniformRandom& random);

// The keypad keys (table::keypad_key) that enter an amount from an empty entry: its digits, with
// the triple zero for a whole number of thousands.
std::vector<int> keypad_keys_for(std::int64_t amount);

} // namespace holdem::app
