/*
 * Puts a release into the install root, then starts the program behind the root's current link
 * with the arguments given at construction. start relies on an install that succeeded before it,
 * because its rollback undoes that switch of links.
 */
#include "client/account/update/release_installer.h"

#include "client/account/update/process_launcher.h"
#include "common/log.h"

namespace holdem::account {

std::optional<std::string> RootInstaller::install(const ReleaseManifest& release,
                                                  const std::filesystem::path& file) {
    if (auto failed = m_root.install(release.version, file))
        return failed;
    log_info("update " + release.version + " installed in " + m_root.folder().string());
    return std::nullopt;
}

// If the rollback fails too, its reason is appended, so the launch error is not lost.
std::optional<std::string> RootInstaller::start(const ReleaseManifest&, const std::filesystem::path&) {
    auto failed = m_launcher.replace_process(m_root.current_program(), m_arguments);
    if (!failed)
        return std::nullopt;
    // The new program did not start: the old one stays current.
    if (auto back = m_root.rollback())
        *failed += "; " + *back;
    return failed;
}

} // namespace holdem::account
