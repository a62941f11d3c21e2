/*
 * Copies text byte by byte, breaking up tag starts that parse_rich_text would otherwise match.
 */
#include "client/core/scene/escape_rich_text.h"

#include <array>

namespace holdem::core {
namespace {

constexpr std::string_view word_joiner = "\u2060";
constexpr std::array<std::string_view, 4> tag_starts = {"<color=", "</color>", "<size=", "</size>"};

bool starts_a_tag(std::string_view rest) {
    for (auto tag : tag_starts)
        if (rest.size() >= tag.size() && rest.substr(0, tag.size()) == tag)
            return true;
    return false;
}

} // namespace

std::string escape_rich_text(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        escaped.push_back(text[i]);
        // The joiner lands between "<" and the name, so "<size=9>" no longer begins with "<size=";
        // the "<" in "a < b" is copied alone.
        if (text[i] == '<' && starts_a_tag(text.substr(i)))
            escaped.append(word_joiner);
    }
    return escaped;
}

} // namespace holdem::core
