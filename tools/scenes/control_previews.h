#pragma once

#include "client/core/scene/node.h"

namespace holdem::scenes {

enum class PickerTab { Emoticon, Speech };

// The emoticon picker open on one tab, with both bubbles over the local seat.
void fill_picker_preview(core::Node& canvas, PickerTab tab);

// The menu open with a leave reserved (the marker slid in) and the big-blind choice waiting.
void fill_menu_preview(core::Node& canvas);
// One of the menu's panels open: the hand-rank chart, the options or the quit confirmation.
enum class MenuPanel { HandRank, Options, Quit };
void fill_menu_panel_preview(core::Node& canvas, MenuPanel panel);

// The rebuy panel part-way through its count-down.
void fill_rebuy_preview(core::Node& canvas);

} // namespace holdem::scenes
