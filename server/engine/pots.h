#pragma once

#include "server/engine/types.h"

#include <vector>

namespace holdem::server::engine {

// One pot and the seats that can win it.
struct Pot {
    Chips amount = 0;
    std::vector<int> eligible; // seat numbers, ascending
};

struct Contribution {
    int seat = 0;
    Chips total = 0; // every chip the seat put into the hand (antes and blinds included)
    bool folded = false;
};

// The pots made by the contributions: one level per distinct total of a seat still in the hand,
// the main pot first; chips of folded seats above the last level join the last pot. Consecutive
// levels with the same eligible seats merge.
std::vector<Pot> derive_pots(const std::vector<Contribution>& contributions);

} // namespace holdem::server::engine
