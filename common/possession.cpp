/*
 * Converts the owned-characters set to its comma-joined text and back, with the position in the
 * list as the character number.
 */
#include "common/possession.h"

namespace holdem {

std::string possession_text(const OwnedCharacters& owned) {
    std::string text;
    for (int character = 0; character < character_count; ++character)
        text += std::string(character ? "," : "") + (owned[character] ? "1" : "0");
    return text;
}

OwnedCharacters parse_possession(std::string_view text) {
    OwnedCharacters owned;
    int character = 0;
    for (std::size_t start = 0; character < character_count && start <= text.size(); ++character) {
        const auto comma = text.find(',', start);
        // For the last entry comma is npos, and substr cuts the huge length at the text's end.
        // "1,0,1" sets characters 0 and 2.
        owned[character] = text.substr(start, comma - start) == "1";
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return owned;
}

} // namespace holdem
