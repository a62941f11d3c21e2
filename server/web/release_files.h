#pragma once

#include "server/web/web_api.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace holdem::server {

// Where the web API serves client releases: "Release/NAME", for anyone (updates come before
// sign-in) and GET only.
inline constexpr std::string_view release_path_prefix = "Release/";

// The client release files an operator put into the release folder: the folder's regular files
// as they were listed at start. A request only ever picks a name from that list; its path never
// reaches the file system. Unchanged after construction, so any thread may read it.
class ReleaseFiles {
public:
    ReleaseFiles() = default;
    // Logs what it lists; a folder that cannot be read lists nothing.
    explicit ReleaseFiles(const std::filesystem::path& folder);

    // Nothing when the request is not for a release file; otherwise the file, or 404.
    std::optional<WebResponse> answer(const WebRequest& request) const;
    std::size_t size() const { return m_files.size(); }

private:
    std::map<std::string, std::filesystem::path, std::less<>> m_files;
};

} // namespace holdem::server
