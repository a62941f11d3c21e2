#pragma once

#include <array>
#include <string_view>

namespace holdem {

// The table's emoticon pictures ("emoticon/" + name) and speech phrases. The table scene's
// buttons, the art generator and the server's check of "EMOTICON" and "SPEECH" use these lists.
inline constexpr std::array<std::string_view, 12> emoticon_names{
    "Smile", "Laugh", "Wink",     "Cool", "Surprise", "Cry",
    "Angry", "Think", "ThumbsUp", "Clap", "Heart",    "Sleep",
};

inline constexpr std::array<std::string_view, 8> speech_phrases{
    "Hello!", "Good luck!", "Nice hand!", "Thank you!", "Hurry up, please.", "Oops!", "Well played.", "Bye!",
};

bool is_emoticon_name(std::string_view name);
bool is_speech_phrase(std::string_view phrase);

} // namespace holdem
