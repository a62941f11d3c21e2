#pragma once

#include "client/table/controller/table_hooks.h"

namespace holdem::table {

class HoldemMainScript;
class HoldemSubScript;

// The table's menu; null when the scene has none.
HoldemSubScript* table_menu(const HoldemMainScript& table);

// The big-blind choice and the reservation reset the controller calls.
void fill_menu_hooks(TableHooks& hooks);

} // namespace holdem::table
