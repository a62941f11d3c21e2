#pragma once

// The autoplay run once the demo account is in the lobby: it joins a table through the lobby's
// controls, plays each turn through the action panel, the bet panel and the pre-action toggles as
// a player would, writes one JSON line per hand, and leaves after the hands asked for (or when
// busted, to join again). Every hand is held to the ledger's checks; the first fault ends the run.
// After the last leave, the account's "Money Check" must equal the run's own reckoning of the
// money it started with, its buy-ins and its cash-outs.

#include "client/app/runtime/autoplay_options.h"
#include "client/app/runtime/packet_tap.h"

#include <memory>
#include <optional>
#include <ostream>

namespace holdem::app {

class ClientRuntime;

class Autoplay {
public:
    Autoplay(ClientRuntime& runtime, AutoplayOptions options, std::ostream& report);
    ~Autoplay();

    // Every packet of the realtime connection, as the tap shows it.
    void on_packet(PacketSide side, const std::string& name, const Json& payload);
    // The frame's work, `now` seconds into the run, once the lobby was reached; the exit code
    // once the run is over.
    std::optional<int> frame(double now);

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace holdem::app
