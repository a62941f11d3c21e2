#pragma once

#include "client/core/scene/node.h"
#include "tools/scenes/table_layouts.h"
#include "tools/scenes/table_scene.h"

namespace holdem::scenes {

// Fills a freshly built table canvas by hand, as the table screen would at that moment, so the
// scene can be pictured without a server: seats taken (one empty on a 9-seat table, one folded,
// one on turn), the flop with bets and the pot, the local hole cards; for `Squeeze` the card
// squeeze half dragged, for `Watching` the local seat left to a spectator's view, for `Betting` the
// local turn with the bet panel open, for `RunOut` an all-in run-out on the turn with the odds on
// every live seat, for `Showdown` the river shown down with the banner, the winning cards and the
// plus label.
void fill_for_preview(core::Node& canvas, const TableLayout& layout, Look look);

} // namespace holdem::scenes
