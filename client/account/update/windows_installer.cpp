/*
 * Unpacks the updater tool's release archive into the install folder by way of a staging folder,
 * then starts the tool from there. When the tool is absent, install() must come before start(),
 * since launching looks only in the install folder. Results are an optional message, empty on
 * success.
 */
#include "client/account/update/windows_installer.h"

#include "client/account/update/release_archive.h"

namespace holdem::account {

namespace fs = std::filesystem;

bool WindowsInstaller::tool_present() const {
    return m_windows.exists(m_install_folder / tool_name) &&
           m_windows.exists(m_install_folder / tool_manifest_name);
}

std::optional<std::string> WindowsInstaller::launch_tool() {
    const fs::path tool = m_install_folder / tool_name;
    if (!m_windows.exists(tool))
        return tool.string() + " is missing";
    return m_windows.launch(tool);
}

std::optional<std::string> WindowsInstaller::install(const ReleaseManifest&, const fs::path& file) {
    fs::path staging = m_install_folder;
    // Appending to the path's own text gives a sibling: C:/Corvantis stages in
    // C:/Corvantis.unpacking. Leftovers of an earlier run are removed before unpacking.
    staging += ".unpacking";
    std::error_code error;
    fs::remove_all(staging, error);
    if (auto refused = unpack_release_archive(file, staging))
        return refused;
    fs::create_directories(m_install_folder, error);
    for (auto item = fs::recursive_directory_iterator(staging, error); !error && item != fs::end(item);
         item.increment(error)) {
        const fs::path to = m_install_folder / fs::relative(item->path(), staging);
        if (item->is_directory())
            fs::create_directories(to, error);
        else
            fs::copy_file(item->path(), to, fs::copy_options::overwrite_existing, error);
    }
    // A separate code keeps the cleanup's result from replacing the one tested next.
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    if (error)
        return "cannot unpack into " + m_install_folder.string() + ": " + error.message();
    return std::nullopt;
}

std::optional<std::string> WindowsInstaller::start(const ReleaseManifest&, const fs::path&) {
    return launch_tool();
}

} // namespace holdem::account
