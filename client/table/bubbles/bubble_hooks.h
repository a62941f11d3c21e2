#pragma once

#include "client/table/controller/table_hooks.h"

namespace holdem::table {

// "EMOTICON" and "SPEECH": the sender's seat view shows the bubble, the local seat included.
void fill_bubble_hooks(TableHooks& hooks);

} // namespace holdem::table
