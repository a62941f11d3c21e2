#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace holdem::present {

// A name that arrives from the network ("EmoticonName", the "WinnerRank" remainder, card names)
// and is appended to a fixed folder: one plain file name, never a path. Refused: empty, ".",
// "..", any '/' or '\\', a drive colon, NUL or other control characters.
bool is_plain_asset_name(std::string_view name);

// A relative asset path our own code builds from fixed folders and names ("GamePlaying/NOAH"):
// '/'-separated segments, none empty, "." or ".."; no leading '/', '\\', colon or control
// characters.
bool is_safe_asset_path(std::string_view path);

// prefix + name when name is plain; nothing otherwise ("emoticon/" + a network name).
std::optional<std::string> asset_name_under(std::string_view prefix, std::string_view name);

} // namespace holdem::present
