#pragma once

namespace holdem::table {

// Adds the table screens' component kinds to the scene file's types; call before a table scene
// loads (the runtime does at start-up).
void register_table_components();

} // namespace holdem::table
