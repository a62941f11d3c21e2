#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace holdem::present {
class AssetBundleLoader;
}

namespace holdem::lobby {

// The picture "Character_2D/<name>" of a character number; nothing for a number that names no
// character, so a bad number shows no picture rather than another's.
std::optional<std::string> character_picture(const present::AssetBundleLoader& assets,
                                             std::int32_t character);

} // namespace holdem::lobby
