#pragma once

#include "client/core/scene/node.h"

// The state machines of the animated figures, shaped for the idle cyclers that drive them
// (client/table/props/idle_cyclers.h). The animator takes one transition per frame and each
// transition has one condition, so a trigger first leads to a choosing state, which then follows
// the integer parameter.
namespace holdem::scenes {

// Which idle cycler keeps a character figure moving: the seat figures' idles with actions, or the
// restartable idle loop (the squeeze overlay's figure).
enum class CharacterCycler { AnimatorScript, CharacterAnimation };

// A character figure and its cycler: motions "Idle 0".."Idle 7" chosen by "Idle" after "Play" or "Action",
// and the actions "CHECK", "VIEW", "FOLD", "WIN" on their triggers, back to an idle motion after.
void add_character_animator(core::Node& figure, CharacterCycler cycler);

// The dealer and its `ExtraAni`: standby motions "Standby_1".."Standby_8", one played per "Play"
// as "Random" says, each back to "Standby" when it ends.
void add_standby_animator(core::Node& figure);

} // namespace holdem::scenes
