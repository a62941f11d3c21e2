#pragma once

// How an operator line splits into its parts.

#include "common/trim.h"

#include <string_view>
#include <utility>

namespace holdem::server {

// Splits off the first word. Blanks go from both ends, the line end from the end only.
inline std::pair<std::string_view, std::string_view> first_word(std::string_view text) {
    text = trim_back(trim_front(text, spaces_and_tabs), line_whitespace);
    auto space = text.find(' ');
    if (space == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, space),
            trim_back(trim_front(text.substr(space + 1), spaces_and_tabs), line_whitespace)};
}

// "BEFORE | AFTER", each without blanks around it; AFTER is empty without a bar.
inline std::pair<std::string_view, std::string_view> split_at_bar(std::string_view text) {
    const auto bar = text.find('|');
    const auto trimmed = [](std::string_view part) { return trim(part, spaces_and_tabs); };
    return {trimmed(text.substr(0, bar)),
            bar == std::string_view::npos ? std::string_view{} : trimmed(text.substr(bar + 1))};
}

} // namespace holdem::server
