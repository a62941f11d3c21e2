/*
 * Edits the keypad's digits as text and reads them as a number; neither function keeps state, so
 * the caller stores the returned entry.
 */
#include "client/table/betting/keypad_entry.h"

#include <limits>

namespace holdem::table {

std::int64_t keypad_value(const std::string& entry) {
    // The entry holds digits only: the keys and the bounds put nothing else in.
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (char c : entry) {
        const int digit = c - '0';
        // Testing before multiplying avoids signed overflow: value * 10 + digit fits exactly when
        // value is at most (largest - digit) / 10.
        if (value > (largest - digit) / 10)
            return largest;
        value = value * 10 + digit;
    }
    return value;
}

std::string press_keypad_key(std::string entry, int key) {
    if (key >= 1 && key <= 9)
        return entry + static_cast<char>('0' + key);
    switch (key) {
    case keypad_key::zero:
    case keypad_key::double_zero:
    case keypad_key::triple_zero:
        // The zero keys are numbered in sequence, so triple_zero appends 12 - 10 + 1 = 3 zeros.
        if (keypad_value(entry) != 0)
            entry.append(static_cast<std::size_t>(key - keypad_key::zero + 1), '0');
        return entry;
    case keypad_key::clear:
        return "0";
    case keypad_key::backspace:
        if (!entry.empty())
            entry.pop_back();
        return entry.empty() ? "0" : entry;
    default:
        return entry;
    }
}

} // namespace holdem::table
