/*
 * Turns a notice's paragraph markup into plain lines by string searches alone. `HTML_To_UnityText`
 * cuts the body at each "</p>", drops pieces that are empty or hold a picture, and has `words_of`
 * strip the tags around the words of the rest.
 */
#include "client/lobby/notice_text.h"

#include <algorithm>

namespace holdem::lobby {
namespace {

constexpr std::string_view paragraph_open = "<p>";
constexpr std::string_view paragraph_close = "</p>";
constexpr std::string_view picture = "img src=";

// True for an empty text as well, so a paragraph whose tags enclose nothing adds no line.
bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// The words of one paragraph: between the last ">" before the first closing tag and that tag.
std::string_view words_of(std::string_view piece) {
    const auto slash = piece.find('/');
    if (slash == std::string_view::npos) {
        const auto last = piece.rfind('>');
        return last == std::string_view::npos ? piece : piece.substr(last + 1);
    }
    // The closing tag's "<" stands just before its "/".
    const std::size_t end = slash == 0 ? 0 : slash - 1;
    // In "<p><span>Hi</span>" the "/" is at 12, so `end` is 11; the last ">" before it is at 8,
    // which leaves 9 up to 11, "Hi".
    const auto last = piece.substr(0, end).rfind('>');
    const std::size_t begin = last == std::string_view::npos ? 0 : last + 1;
    return begin < end ? piece.substr(begin, end - begin) : std::string_view();
}

} // namespace

std::string HTML_To_UnityText(std::string_view contents) {
    if (contents.find(paragraph_open) == std::string_view::npos)
        return std::string(contents);
    std::string text;
    std::size_t from = 0;
    while (from <= contents.size()) {
        const auto close = contents.find(paragraph_close, from);
        const auto piece =
            contents.substr(from, close == std::string_view::npos ? std::string_view::npos : close - from);
        // One past the size ends the loop after the piece behind the last "</p>"; when the body
        // ends in that tag, this piece is empty and skipped.
        from = close == std::string_view::npos ? contents.size() + 1 : close + paragraph_close.size();
        if (piece.empty() || piece.find(picture) != std::string_view::npos)
            continue;
        const auto words = words_of(piece);
        if (blank(words))
            continue;
        text.append(words);
        text.push_back('\n');
    }
    return text;
}

} // namespace holdem::lobby
