#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace holdem::account {

// Unpacks a release archive into `target`, a folder that must not exist yet. Every entry is checked
// before anything is written: one with an absolute path, a ".." step, a backslash or a NUL in its
// name, or of a kind other than a regular file or a folder, refuses the whole archive. Regular
// files keep their executable bit. On any failure `target` is gone again. Nothing: unpacked;
// otherwise why not.
std::optional<std::string> unpack_release_archive(const std::filesystem::path& archive,
                                                  const std::filesystem::path& target);

} // namespace holdem::account
