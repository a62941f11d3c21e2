#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::core {

// Where the client's built-in assets come from. Paths are relative to the assets root, with
// '/' separators and the file extension ("prefabbundle/RoomSlot.json", "scenes/H_Lobby.json").
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // Nothing when there is no such asset or it cannot be read.
    virtual std::optional<std::string> read_text(std::string_view relative_path) const = 0;
    virtual bool exists(std::string_view relative_path) const = 0;
};

// Reads assets from a folder. Paths that are absolute or step outside the root ("..") are
// refused, so a name coming from the network cannot reach other files.
class FileAssetSource : public AssetSource {
public:
    explicit FileAssetSource(std::filesystem::path root);

    std::optional<std::string> read_text(std::string_view relative_path) const override;
    bool exists(std::string_view relative_path) const override;
    // The file a relative path names, or nothing when the path is refused.
    std::optional<std::filesystem::path> resolve(std::string_view relative_path) const;
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

} // namespace holdem::core
