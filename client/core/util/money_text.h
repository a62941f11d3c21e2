#pragma once

#include <cstdint>
#include <string>

namespace holdem::core {

// Digits grouped by three with commas, a leading '-' for negatives: 1234567 -> "1,234,567".
std::string group_thousands(std::int64_t value);

// The "N0" money text: rounded to a whole number (halves away from zero), grouped by thousands.
std::string N0(std::int64_t value);
std::string N0(double value);

} // namespace holdem::core
