#pragma once

#include "client/core/scene/node.h"
#include "tools/scenes/table_layouts.h"

namespace holdem::scenes {

// The emoticon and speech picker, `EmoticonButtonAction`: its open button beside the local seat and
// the panel with both tabs, one button per entry of the emoticon and phrase lists.
void add_emoticon_picker(core::Node& canvas, const TableLayout& layout);

} // namespace holdem::scenes
