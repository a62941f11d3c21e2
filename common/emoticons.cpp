/*
 * Looks names up in the two fixed lists by exact, case-sensitive comparison, so "smile" does not
 * match "Smile".
 */
#include "common/emoticons.h"

#include <algorithm>

namespace holdem {

bool is_emoticon_name(std::string_view name) {
    return std::find(emoticon_names.begin(), emoticon_names.end(), name) != emoticon_names.end();
}

bool is_speech_phrase(std::string_view phrase) {
    return std::find(speech_phrases.begin(), speech_phrases.end(), phrase) != speech_phrases.end();
}

} // namespace holdem
