/*
 * Connects the two bubble events to the seat views: each hook turns the event's seat index into a
 * view, starts the bubble there with the event's text, and drops the event when no view is found.
 */
#include "client/table/bubbles/bubble_hooks.h"

#include "client/net/session/radis_connect.h"
#include "client/table/controller/holdem_main_script.h"
#include "client/table/seats/other_player_script.h"
#include "client/table/seats/player_script.h"

namespace holdem::table {
namespace {

// The seat view of the event's "Index" (the controller has checked it names a seat).
SeatView* sender_seat(HoldemMainScript& table, const Json& event) {
    const auto view = table.view_of_seat(json_int(event, "Index"), "bubble");
    if (!view)
        return nullptr;
    if (*view == local_view)
        return table.player();
    return table.opponent(*view);
}

} // namespace

void fill_bubble_hooks(TableHooks& hooks) {
    hooks.EMOTICON = [](HoldemMainScript& table, const Json& event) {
        if (SeatView* seat = sender_seat(table, event))
            seat->EmoticonAnimation(json_text(event, "EmoticonName"));
    };
    hooks.SPEECH = [](HoldemMainScript& table, const Json& event) {
        // Passed on before the seat lookup, so an event whose sender has no view is reported too.
        table.services().session.debug_line(event.dump());
        if (SeatView* seat = sender_seat(table, event))
            seat->SpeechAnimation(json_text(event, "Speeching"));
    };
}

} // namespace holdem::table
