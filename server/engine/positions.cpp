/*
 * Assigns the dealer and blinds on a circle of ascending seat numbers. next_positions moves the
 * dealer on, while positions_with_newcomer keeps the given dealer and tests where an added seat
 * lands. Both work on their arguments alone.
 */
#include "server/engine/positions.h"

#include <algorithm>
#include <cassert>

namespace holdem::server::engine {

Positions next_positions(const std::vector<int>& seats, std::optional<int> previous_dealer) {
    assert(seats.size() >= 2 && "positions need two seats");
    std::size_t d = 0;
    if (previous_dealer) {
        // The search also works when the previous dealer has left. With seats 1, 4, 6 and previous
        // dealer 6 it finds the end, and the modulo wraps to seat 1.
        const auto after = std::upper_bound(seats.begin(), seats.end(), *previous_dealer);
        d = static_cast<std::size_t>(after - seats.begin()) % seats.size();
    }
    const std::size_t n = seats.size();
    if (n == 2)
        return Positions{seats[d], seats[d], seats[(d + 1) % n]};
    return Positions{seats[d], seats[(d + 1) % n], seats[(d + 2) % n]};
}

std::optional<Positions> positions_with_newcomer(const std::vector<int>& seats, int dealer, int newcomer) {
    assert(seats.size() >= 2 && "positions need two seats");
    std::vector<int> circle = seats;
    circle.insert(std::upper_bound(circle.begin(), circle.end(), newcomer), newcomer);
    const auto at_dealer = std::find(circle.begin(), circle.end(), dealer);
    assert(at_dealer != circle.end() && "the dealer is one of the seats");
    const std::size_t d = static_cast<std::size_t>(at_dealer - circle.begin());
    const std::size_t n = circle.size();
    // With seats 1, 4, 6 and dealer 1, newcomer 5 gets the big blind, while newcomer 3 would fall
    // on the small blind and waits.
    if (circle[(d + 2) % n] != newcomer)
        return std::nullopt;
    return Positions{dealer, circle[(d + 1) % n], newcomer};
}

} // namespace holdem::server::engine
