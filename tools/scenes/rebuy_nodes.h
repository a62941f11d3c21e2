#pragma once

#include "client/core/scene/node.h"
#include "tools/scenes/table_layouts.h"

namespace holdem::scenes {

// The rebuy panel, `rebuyPanel`: the account's money, the buy-in slider with its bounds and the
// count-down ring, confirm and cancel.
void add_rebuy_panel(core::Node& canvas, const TableLayout& layout);

} // namespace holdem::scenes
