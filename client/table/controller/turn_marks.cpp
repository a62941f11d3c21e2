/*
 * Switches a seat between its idle and its turn look, with sprite 0 for idle and sprite 1 for the
 * turn. The sprite image and the ring are optional, so each is tested before use.
 */
#include "client/table/controller/turn_marks.h"

#include "client/core/scene/components/image.h"
#include "client/core/screen/view_edits.h"
#include "client/table/seats/seat_context.h"
#include "client/table/seats/seat_view.h"

namespace holdem::table {

void hide_turn_marks(SeatView& seat, const SeatContext& context, const core::NodeRef& second_mark) {
    core::set_shown(seat.myTurn, false);
    core::set_shown(second_mark, false);
    if (seat.myTrunImg)
        seat.myTrunImg->set_sprite(context.turnSprites[0]);
    if (seat.timerImage)
        seat.timerImage->set_fill_amount(0);
}

// The ring's fill is left alone here; only hiding writes it, to 0.
void show_turn_marks(SeatView& seat, const SeatContext& context, const core::NodeRef& second_mark) {
    core::set_shown(seat.myTurn, true);
    core::set_shown(second_mark, true);
    if (seat.myTrunImg)
        seat.myTrunImg->set_sprite(context.turnSprites[1]);
}

} // namespace holdem::table
