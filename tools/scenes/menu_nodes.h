#pragma once

#include "client/core/scene/node.h"
#include "tools/scenes/table_layouts.h"

namespace holdem::scenes {

// The table's menu, `subScript`: the menu button and panel, the take-part button, the hand-rank
// chart, the reservation marker sliding in from the top edge and the options panel.
void add_table_menu(core::Node& canvas, const TableLayout& layout);

// The big-blind choice: post it with the next hand, or wait until it reaches the seat. It stands
// clear of the seats, the bet badges and the board.
void add_big_blind_panel(core::Node& canvas, const TableLayout& layout);

} // namespace holdem::scenes
