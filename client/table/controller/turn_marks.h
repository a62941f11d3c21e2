#pragma once

#include "client/core/scene/ref.h"

namespace holdem::table {

class SeatView;
struct SeatContext;

// A seat's turn marks: shown with the turn sprite, or hidden with the idle sprite and an empty
// ring. `second_mark` is the seat's own second mark (myTrunObj or myTurnObj).
void show_turn_marks(SeatView& seat, const SeatContext& context, const core::NodeRef& second_mark);
void hide_turn_marks(SeatView& seat, const SeatContext& context, const core::NodeRef& second_mark);

} // namespace holdem::table
