#pragma once

#include "eval/odds_calculator.h"

#include <cstdint>
#include <string_view>

namespace holdem::eval::testing {

// The mask of a card text that must parse ("As Kd 10h").
inline std::uint64_t cards(std::string_view text) {
    auto parsed = Odds_Calculator::ParseHand(text);
    return parsed ? parsed->mask : 0;
}

inline std::uint32_t value_of(std::string_view text) {
    auto parsed = Odds_Calculator::ParseHand(text);
    return Odds_Calculator::Evaluate(parsed->mask, parsed->cards);
}

inline HandTypes type_of(std::uint32_t value) {
    return static_cast<HandTypes>(value >> Odds_Calculator::HANDTYPE_SHIFT);
}

// A hand value built from its fields, ranks 0 (deuce) .. 12 (ace).
inline std::uint32_t hand_value(HandTypes type, int top, int second = 0, int third = 0, int fourth = 0,
                                int fifth = 0) {
    return hand_type_value(type) | std::uint32_t(top) << 16 | std::uint32_t(second) << 12 |
           std::uint32_t(third) << 8 | std::uint32_t(fourth) << 4 | std::uint32_t(fifth);
}

} // namespace holdem::eval::testing
