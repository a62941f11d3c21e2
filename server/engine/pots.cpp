/*
 * Splits the chips of a hand into a main pot and side pots. The distinct totals of seats still in
 * the hand become ascending levels, and each pot collects the slice of every seat's total that
 * lies between two levels. Folded seats pay in but are never eligible.
 */
#include "server/engine/pots.h"

#include <algorithm>

namespace holdem::server::engine {

std::vector<Pot> derive_pots(const std::vector<Contribution>& contributions) {
    std::vector<Chips> levels;
    for (const Contribution& c : contributions)
        if (!c.folded && c.total > 0)
            levels.push_back(c.total);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    std::vector<Pot> pots;
    if (levels.empty()) {
        // Nobody still in the hand put a chip in (everybody else left before they acted).
        Pot pot;
        for (const Contribution& c : contributions) {
            pot.amount += c.total;
            if (!c.folded)
                pot.eligible.push_back(c.seat);
        }
        std::sort(pot.eligible.begin(), pot.eligible.end());
        // With no chips at all the list stays empty.
        if (pot.amount > 0)
            pots.push_back(std::move(pot));
        return pots;
    }
    Chips previous = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const bool last = i + 1 == levels.size();
        Pot pot;
        for (const Contribution& c : contributions) {
            // Live totals of 100, 300 and 300 with a folded 50 make pots of 350 and 400. The last
            // level has no cap, so a folded total above it still counts in full.
            const Chips upper = last ? c.total : std::min(c.total, levels[i]);
            pot.amount += std::max<Chips>(0, upper - std::min(c.total, previous));
            if (!c.folded && c.total >= levels[i])
                pot.eligible.push_back(c.seat);
        }
        std::sort(pot.eligible.begin(), pot.eligible.end());
        previous = levels[i];
        if (!pots.empty() && pots.back().eligible == pot.eligible)
            pots.back().amount += pot.amount;
        else if (pot.amount > 0)
            pots.push_back(std::move(pot));
    }
    return pots;
}

} // namespace holdem::server::engine
