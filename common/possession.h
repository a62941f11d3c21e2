#pragma once

// The owned-characters list "Possession": one "1" or "0" per character number, joined by ",".

#include <bitset>
#include <string>
#include <string_view>

namespace holdem {

inline constexpr int character_count = 12; // character numbers 0 to 11

using OwnedCharacters = std::bitset<character_count>;

constexpr bool is_character_number(long long number) {
    return number >= 0 && number < character_count;
}

std::string possession_text(const OwnedCharacters& owned);

// Entries past the list's end, and any but "1", are not owned.
OwnedCharacters parse_possession(std::string_view text);

} // namespace holdem
