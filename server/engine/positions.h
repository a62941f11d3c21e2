#pragma once

#include <optional>
#include <vector>

namespace holdem::server::engine {

struct Positions {
    int dealer = -1;
    int small_blind = -1;
    int big_blind = -1;
};

// The button moves to the next seat after the last dealer among `seats` (ascending, at least two);
// the blinds follow it. Heads-up the dealer posts the small blind.
Positions next_positions(const std::vector<int>& seats, std::optional<int> previous_dealer);

} // namespace holdem::server::engine
