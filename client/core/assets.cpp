/*
 * Maps asset names to files below a root folder and reads them whole. Both read_text and exists go
 * through resolve first, so a refused name looks the same to callers as a missing file.
 */
#include "client/core/assets.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace holdem::core {

FileAssetSource::FileAssetSource(std::filesystem::path root) : m_root(std::move(root)) {}

std::optional<std::filesystem::path> FileAssetSource::resolve(std::string_view relative_path) const {
    // An embedded NUL would end the name early at the operating system, which would then open a
    // different path from the one checked here.
    if (relative_path.empty() || relative_path.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::filesystem::path relative(relative_path);
    // On Windows "C:x" and "/x" are not absolute, yet joining them would replace all or part of
    // m_root.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return std::nullopt;
    // Whole components are compared: "a..b.json" passes, while "a/../b.json" is refused although
    // it stays inside the root.
    for (const auto& part : relative)
        if (part == "..")
            return std::nullopt;
    return m_root / relative;
}

std::optional<std::string> FileAssetSource::read_text(std::string_view relative_path) const {
    auto path = resolve(relative_path);
    if (!path)
        return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(*path, error))
        return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on file, so it is returned as an empty string.
    text << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return std::move(text).str();
}

bool FileAssetSource::exists(std::string_view relative_path) const {
    auto path = resolve(relative_path);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

} // namespace holdem::core
