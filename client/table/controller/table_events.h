#pragma once

namespace holdem::core {
class OpenScreens;
}

namespace holdem::net {
class Radis_Connect;
}

namespace holdem::table {

// Registers the table's session-group handlers for the whole process (when the realtime session
// starts). Each acts on the open table screen, found through `open_screens`, and does nothing
// while none is open: it never makes a table screen.
void register_table_events(net::Radis_Connect& session, const core::OpenScreens& open_screens);

} // namespace holdem::table
