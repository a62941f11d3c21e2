#pragma once

#include "common/json_text.h"

namespace holdem::table {

class HoldemMainScript;

// Seconds before the buttons come back after a participation change (real time).
inline constexpr double participation_settle_seconds = 1.0;

// `ChangeParticipationType`: follows the server's "Change_ParticipationType" for any player. The
// event is the local player's when "Name" is `User_Name`, whatever the seat.
void ChangeParticipationType(HoldemMainScript& table, const Json& event);

} // namespace holdem::table
