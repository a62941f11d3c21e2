#pragma once

#include <functional>

namespace holdem::core {
class OpenScreens;
}

namespace holdem::net {
class Radis_Connect;
}

namespace holdem::lobby {

// What the lobby's handlers ask of the table; an empty hook does nothing.
struct LobbyEventHooks {
    // A room move the table asked for cannot go on: the table goes back to the lobby.
    std::function<void()> send_table_to_lobby;
};

// Registers the lobby's realtime handlers for the whole process. "Money Check" keeps the money
// up to date (and answers a table's room move) with or without a lobby; everything else acts only
// on the open lobby, found through `open_screens`.
void register_lobby_events(net::Radis_Connect& session, const core::OpenScreens& open_screens,
                           LobbyEventHooks hooks);

} // namespace holdem::lobby
