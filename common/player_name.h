#pragma once

// The nickname rule both programs keep: letters and digits of any script (Unicode categories L and
// Nd), 1 to 12 code points, judged and stored in NFC.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace holdem {

inline constexpr std::size_t player_name_max_code_points = 12;

// The name in NFC when it keeps the rule; nullopt for a broken rule or text that is not UTF-8.
std::optional<std::string> normalized_player_name(std::string_view text);

// True when every code point is a letter or a digit (an empty text too); false for text that is
// not UTF-8. The nickname input empties itself on anything else.
bool has_only_letters_and_digits(std::string_view text);

// The placeholder a new account holds until its player picks a nickname: a name that contains
// "UserName_" and is longer than 10 characters.
bool is_placeholder_player_name(std::string_view name);

// What two names that differ only in case share: the case fold of a normalized name. Empty for
// text that is not UTF-8.
std::string player_name_key(std::string_view normalized);

} // namespace holdem
