#pragma once

#include <cstdint>

namespace holdem::eval {

// The kinds of poker hand, weakest first; a hand value carries its kind in bits 24-27.
enum class HandTypes : std::int32_t {
    HighCard = 0,
    Pair = 1,
    TwoPair = 2,
    Trips = 3,
    Straight = 4,
    Flush = 5,
    FullHouse = 6,
    FourOfAKind = 7,
    StraightFlush = 8,
};

// A hand type placed in the hand value's type field.
constexpr std::uint32_t hand_type_value(HandTypes type) {
    return static_cast<std::uint32_t>(type) << 24;
}

} // namespace holdem::eval
