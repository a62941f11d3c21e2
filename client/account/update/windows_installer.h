#pragma once

#include "client/account/update/release_installer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace holdem::account {

// The Windows services the updater needs. Not built here: a desktop adapter implements them.
class WindowsServices {
public:
    virtual ~WindowsServices() = default;
    virtual bool exists(const std::filesystem::path& file) const = 0;
    // Starts the program as a process of its own; nothing: started.
    virtual std::optional<std::string> launch(const std::filesystem::path& program) = 0;
};

// Windows: the client does not replace itself; it unpacks the updater tool into the install folder
// (only from a checked archive) and starts it, and the tool does the rest.
class WindowsInstaller final : public ReleaseInstaller {
public:
    static constexpr std::string_view tool_name = "DodazaRiveri.exe";
    static constexpr std::string_view tool_manifest_name = "DodazaRiveri.exe.manifest";

    // `install_folder`: "C:/Corvantis" on a real installation.
    WindowsInstaller(WindowsServices& windows, std::filesystem::path install_folder)
        : m_windows(windows), m_install_folder(std::move(install_folder)) {}

    // Both the tool and its manifest are there: started at once, nothing downloaded.
    bool tool_present() const;
    std::optional<std::string> launch_tool();

    // `ExtractRun`: every entry under the install folder, replacing what is there; the archive is
    // checked whole first, as every release archive is.
    std::optional<std::string> install(const ReleaseManifest& release,
                                       const std::filesystem::path& file) override;
    std::optional<std::string> start(const ReleaseManifest& release,
                                     const std::filesystem::path& file) override;
    std::optional<double> quit_after_install_seconds() const override { return 0.0; }

private:
    WindowsServices& m_windows;
    std::filesystem::path m_install_folder;
};

} // namespace holdem::account
