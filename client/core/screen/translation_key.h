#pragma once

#include <string_view>

namespace holdem::core {

// A text a screen shows to the player, written as its key in the translation table (the English
// text). Screens declare every such text as a TranslationKey constant; a test reads those
// declarations from the sources and checks that the table holds each of them.
struct TranslationKey {
    std::string_view english;

    friend bool operator==(TranslationKey, TranslationKey) = default;
};

} // namespace holdem::core
