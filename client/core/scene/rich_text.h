#pragma once

#include "client/core/scene/geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::core {

// A stretch of label text with the markup that applies to it.
struct TextRun {
    std::string text;
    std::optional<Color> color; // from <color=#RRGGBB> (or #RRGGBBAA)
    std::optional<int> size;    // from <size=N>
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits label text at its <color=#...>...</color> and <size=N>...</size> tags (nested freely).
// Anything that is not a well-formed tag stays as text.
std::vector<TextRun> parse_rich_text(std::string_view text);
// The text without its markup.
std::string plain_text(std::string_view text);
// "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
std::optional<Color> parse_hex_color(std::string_view text);
std::string to_hex_color(Color color);

} // namespace holdem::core
