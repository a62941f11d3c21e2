/*
 * Hands a downloaded package to Android's own installer. prepare asks for the storage permissions,
 * and start builds a view request suited to the device's API level and launches it. The platform
 * calls go through AndroidServices.
 */
#include "client/account/update/android_installer.h"

#include "common/log.h"

namespace holdem::account {
namespace {

const char* permission_name(core::ePermissionType type) {
    return type == core::ePermissionType::ExternalStorageRead ? "android.permission.READ_EXTERNAL_STORAGE"
                                                              : "android.permission.WRITE_EXTERNAL_STORAGE";
}

// The last version whose installer takes a plain file address.
constexpr int last_file_address_api = 23;

} // namespace

// Returns the state from before the request, so a call that asks still gives false. Call again
// later to learn the player's choice.
bool PermissionChechk(AndroidServices& android, core::ePermissionType type, bool ask) {
    const std::string permission = permission_name(type);
    if (android.has_permission(permission))
        return true;
    if (ask)
        android.request_permission(permission);
    return false;
}

std::optional<PackageViewRequest> package_view_request(AndroidServices& android,
                                                       const std::filesystem::path& package) {
    PackageViewRequest request;
    // API 23 still gets a file address, 24 and up a content address, because newer systems reject
    // file addresses passed between apps.
    if (android.api_level() > last_file_address_api) {
        auto address = android.content_address(package, android.package_name() + ".fileprovider");
        if (!address)
            return std::nullopt;
        request.data = *address;
        // Without the read grant the installer could not open the content address.
        request.flags = {"FLAG_ACTIVITY_NEW_TASK", "FLAG_GRANT_READ_URI_PERMISSION"};
        return request;
    }
    request.data = "file://" + package.string();
    request.flags = {"FLAG_ACTIVITY_NEW_TASK"};
    request.component_package = "com.android.packageinstaller";
    request.component_class = "com.android.packageinstaller.PackageInstallerActivity";
    return request;
}

// Neither result is kept, so a refusal does not stop start from being tried.
void AndroidInstaller::prepare() {
    PermissionChechk(m_android, core::ePermissionType::ExternalStorageRead, true);
    PermissionChechk(m_android, core::ePermissionType::ExternalStorageWrite, true);
}

std::optional<std::string> AndroidInstaller::start(const ReleaseManifest& release,
                                                   const std::filesystem::path& file) {
    auto request = package_view_request(m_android, file);
    // An empty request means failure, while an empty return from start means success.
    if (!request)
        return "no content address for " + file.string();
    if (auto failed = m_android.start_activity(*request))
        return failed;
    log_info("installer started for " + release.version);
    return std::nullopt;
}

} // namespace holdem::account
