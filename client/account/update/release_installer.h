#pragma once

#include "client/account/update/install_root.h"
#include "client/account/update/release_check.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace holdem::account {

class ProcessLauncher;

// What makes a checked release run, the platform's way.
class ReleaseInstaller {
public:
    virtual ~ReleaseInstaller() = default;
    // Before the download starts (Android asks for its storage permissions here).
    virtual void prepare() {}
    // The downloaded file passed every check: puts it in place. Nothing: done; otherwise why not.
    virtual std::optional<std::string> install(const ReleaseManifest& release,
                                               const std::filesystem::path& file) = 0;
    // Then starts the new version or its installer. Nothing: started; otherwise why not.
    virtual std::optional<std::string> start(const ReleaseManifest& release,
                                             const std::filesystem::path& file) = 0;
    // Whether `start` still reads the downloaded file; if not, it is removed before.
    virtual bool start_reads_the_file() const { return false; }
    // How long the client lives on after a successful install; nothing: it does not quit by itself
    // (on Linux it has become the new version).
    virtual std::optional<double> quit_after_install_seconds() const { return std::nullopt; }
};

// Linux: into the install root, then the new program replaces this process. A program that cannot
// start is rolled back.
class RootInstaller final : public ReleaseInstaller {
public:
    RootInstaller(InstallRoot root, ProcessLauncher& launcher, std::vector<std::string> arguments)
        : m_root(std::move(root)), m_launcher(launcher), m_arguments(std::move(arguments)) {}
    std::optional<std::string> install(const ReleaseManifest& release,
                                       const std::filesystem::path& file) override;
    std::optional<std::string> start(const ReleaseManifest& release,
                                     const std::filesystem::path& file) override;

private:
    InstallRoot m_root;
    ProcessLauncher& m_launcher;
    std::vector<std::string> m_arguments;
};

} // namespace holdem::account
