#pragma once

#include <cstdint>
#include <string>

namespace holdem::table {

// The keypad's keys besides the digits 1 to 9. Any other key edits nothing.
namespace keypad_key {
constexpr int refresh = 0;
constexpr int zero = 10;
constexpr int double_zero = 11;
constexpr int triple_zero = 12;
constexpr int clear = 13;
constexpr int backspace = 14;
} // namespace keypad_key

// The entry's value; an empty entry is 0 and one past the int64 range reads as its largest value,
// so many digits never wrap round to a small or negative amount.
std::int64_t keypad_value(const std::string& entry);

// The entry after a key: digits append; the zeros append only to a non-zero entry; clear leaves
// "0"; backspace drops the last digit, leaving "0" when none is left.
std::string press_keypad_key(std::string entry, int key);

} // namespace holdem::table
