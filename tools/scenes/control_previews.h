#pragma once

#include "client/core/scene/node.h"

namespace holdem::scenes {

enum class PickerTab { Emoticon, Speech };

// The emoticon picker open on one tab, with both bubbles over the local seat.
void fill_picker_preview(core::Node& canvas, PickerTab tab);

} // namespace holdem::scenes
