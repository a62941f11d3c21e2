#pragma once

#include "client/table/controller/table_hooks.h"

namespace holdem::table {

// A move with no answer within this long goes to the lobby: the reset table would wait for ever.
inline constexpr double move_answer_seconds = 10.0;

// `GoLobby`, `Move_Room` and the "Move_Room" event (`Room_Clear_And_Move`).
void fill_leaving_hooks(TableHooks& hooks);

} // namespace holdem::table
