/*
 * Lists the release folder once at construction, then answers requests by looking the name up in
 * that list and reading the file from disk each time.
 */
#include "server/web/release_files.h"

#include "common/log.h"

#include <fstream>
#include <iterator>

namespace holdem::server {

ReleaseFiles::ReleaseFiles(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        // is_regular_file follows links, so links need their own test to be left out.
        if (!item.is_regular_file(error) || item.is_symlink(error))
            continue;
        m_files.emplace(item.path().filename().string(), item.path());
    }
    if (error)
        log_warning("release folder " + folder.string() + ": " + error.message());
    log_info("release folder " + folder.string() + ": " + std::to_string(m_files.size()) + " files");
}

std::optional<WebResponse> ReleaseFiles::answer(const WebRequest& request) const {
    std::string_view path = request.path;
    if (!path.starts_with(release_path_prefix))
        return std::nullopt;
    // "Release/a.zip" looks up "a.zip"; a name containing a slash matches nothing, because the
    // keys are bare file names.
    const auto found = m_files.find(path.substr(release_path_prefix.size()));
    if (request.method != WebMethod::Get || found == m_files.end())
        return WebResponse{404, "text/plain", "Not found"};
    std::ifstream in(found->second, std::ios::binary);
    // A file removed since the listing ends here, as a 404.
    if (!in)
        return WebResponse{404, "text/plain", "Not found"};
    return WebResponse{200, "application/octet-stream",
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

} // namespace holdem::server
