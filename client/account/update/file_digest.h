#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace holdem::account {

// The file's SHA-256 as lower-case hex; nothing when it cannot be read.
std::optional<std::string> sha256_of_file(const std::filesystem::path& file);

} // namespace holdem::account
