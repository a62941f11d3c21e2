#pragma once

#include "client/table/controller/table_hooks.h"

namespace holdem::table {

// The table's hooks with every operation built so far filled; the rest stay empty.
TableHooks built_table_hooks();

} // namespace holdem::table
