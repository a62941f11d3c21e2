#pragma once

#include <string_view>

namespace holdem {

// The character sets the trims below strip; each reader names the one its input calls for.
inline constexpr std::string_view spaces_and_tabs = " \t";
inline constexpr std::string_view line_whitespace = " \t\r\n";      // blanks and line ends
inline constexpr std::string_view ascii_whitespace = " \t\r\n\f\v"; // what std::isspace takes in "C"

// The text without any leading character of `characters`.
constexpr std::string_view trim_front(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    return text.substr(first == std::string_view::npos ? text.size() : first);
}

// The text without any trailing character of `characters`.
constexpr std::string_view trim_back(std::string_view text, std::string_view characters) {
    const auto last = text.find_last_not_of(characters);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

constexpr std::string_view trim(std::string_view text, std::string_view characters) {
    return trim_back(trim_front(text, characters), characters);
}

} // namespace holdem
