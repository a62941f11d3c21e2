#pragma once

#include "tools/scenes/table_layouts.h"

#include <string>

namespace holdem::scenes {

// What a picture of the scene shows: the scene as the game loads it, or filled in by hand to look
// at (seats taken, a hand on the flop with bets and a running turn; or the card squeeze open; or
// the table of a spectator; or the local turn with the bet panel open).
enum class Look { AsLoaded, Hand, Squeeze, Watching, Betting, RunOut, Showdown };

// The scene file's text (scene_to_text), for `look`.
std::string table_scene_text(const TableLayout& layout, Look look = Look::AsLoaded);

} // namespace holdem::scenes
