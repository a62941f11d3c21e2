#pragma once

#include "client/table/controller/table_hooks.h"

namespace holdem::table {

// "Change_ParticipationType", "RebuyCheck", "BigBlindRequest" and "ReadyAgain".
void fill_participation_hooks(TableHooks& hooks);

} // namespace holdem::table
