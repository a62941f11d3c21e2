#pragma once

#include "client/account/update/release_installer.h"
#include "client/core/session/enums.h"

#include <optional>
#include <string>
#include <vector>

namespace holdem::account {

// The system installer's view request, as a value the platform adapter turns into its intent.
struct PackageViewRequest {
    std::string action = "android.intent.action.VIEW";
    std::string data; // the package file's content address (API above 23) or its file address
    std::string type = "application/vnd.android.package-archive";
    std::vector<std::string> flags;
    // Package and activity of an explicit installer; empty: the system chooses.
    std::string component_package;
    std::string component_class;
    bool operator==(const PackageViewRequest&) const = default;
};

// The Android services the updater needs. Not built here: a device adapter implements them.
class AndroidServices {
public:
    virtual ~AndroidServices() = default;
    virtual bool has_permission(const std::string& permission) const = 0;
    virtual void request_permission(const std::string& permission) = 0;
    // android.os.Build.VERSION.SDK_INT
    virtual int api_level() const = 0;
    virtual std::string package_name() const = 0;
    // The file provider's content address of the file (getUriForFile); nothing when it has none.
    virtual std::optional<std::string> content_address(const std::filesystem::path& file,
                                                       const std::string& authority) = 0;
    // Starts the request from the current activity; nothing: started.
    virtual std::optional<std::string> start_activity(const PackageViewRequest& request) = 0;
};

// `PermissionManager.PermissionChechk`: whether the permission of `type` is granted; when not and
// `ask` is true, the user is asked for it.
bool PermissionChechk(AndroidServices& android, core::ePermissionType type, bool ask);

// The view request for the downloaded package at this API level.
std::optional<PackageViewRequest> package_view_request(AndroidServices& android,
                                                       const std::filesystem::path& package);

// Android: hands the checked package to the system's installer; the client quits 1.5 s later.
class AndroidInstaller final : public ReleaseInstaller {
public:
    explicit AndroidInstaller(AndroidServices& android) : m_android(android) {}
    void prepare() override;
    // The package stays where it was downloaded: the system's installer reads it there.
    std::optional<std::string> install(const ReleaseManifest&, const std::filesystem::path&) override {
        return std::nullopt;
    }
    std::optional<std::string> start(const ReleaseManifest& release,
                                     const std::filesystem::path& file) override;
    bool start_reads_the_file() const override { return true; }
    std::optional<double> quit_after_install_seconds() const override { return 1.5; }

private:
    AndroidServices& m_android;
};

} // namespace holdem::account
