#pragma once

namespace holdem::present {

// Makes the layout and sound components placeable in scene and template files: "UI_Manager",
// "DPI", "RoomInfoPerspective", "SortingOrder" and "GameSoundCheck". Call once at start-up,
// before the first scene loads.
void register_layout_components();

} // namespace holdem::present
