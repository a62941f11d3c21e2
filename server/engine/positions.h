#pragma once

#include <optional>
#include <vector>

namespace holdem::server::engine {

struct Positions {
    int dealer = -1;
    int small_blind = -1;
    int big_blind = -1;

    bool operator==(const Positions&) const = default;
};

// The button moves to the next seat after the last dealer among `seats` (ascending, at least two);
// the blinds follow it. Heads-up the dealer posts the small blind.
Positions next_positions(const std::vector<int>& seats, std::optional<int> previous_dealer);

// The positions of `seats` (ascending, at least two) under `dealer`, one of them, with `newcomer`
// (a seat not among them, waiting for the big blind) joining the circle: the seat after the dealer
// posts the small blind, the next the big blind. Nullopt unless that big blind is the newcomer's,
// which then plays; otherwise it waits for the big blind to reach it.
std::optional<Positions> positions_with_newcomer(const std::vector<int>& seats, int dealer, int newcomer);

} // namespace holdem::server::engine
