#pragma once

#include <filesystem>

namespace holdem::present {

// The repository's assets folder, which these tests read.
inline const std::filesystem::path assets_root = std::filesystem::path(HOLDEM_SOURCE_DIR) / "assets";

} // namespace holdem::present
