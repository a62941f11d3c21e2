#pragma once

#include <functional>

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

// The session's table reset for a new room ("Moving Room"): `RoomReset` of the open table screen,
// nothing while none is open.
std::function<void()> reset_table_for_new_room(const core::OpenScreens& open_screens);

} // namespace holdem::table
