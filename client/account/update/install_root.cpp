/*
 * Keeps several releases side by side under "versions" and chooses the running one through the
 * "current" link, with "previous" as the way back. install unpacks and checks a release before it
 * touches either link, and rollback swaps the two. Both hold the root's lock throughout, and both
 * return nothing on success or a message on failure.
 */
#include "client/account/update/install_root.h"

#include "client/account/update/release_archive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace holdem::account {
namespace {

namespace fs = std::filesystem;

// An exclusive lock on the root folder for as long as it lives.
class RootLock {
public:
    // The lock sits on the folder itself, so no lock file is left behind. LOCK_NB makes a second
    // updater fail at once instead of waiting, and O_CLOEXEC keeps a started program from
    // inheriting the descriptor and with it the lock.
    explicit RootLock(const fs::path& root) : m_fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RootLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// symlink_status looks at the link itself, so a link whose target is gone still counts.
bool is_link(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// Builds the new link beside the old one, as in "current.new", then renames it over. The rename
// replaces in one step, so the name leads to the old or the new target and is not missing in
// between. The first remove clears what an interrupted run left.
std::optional<std::string> point_link(const fs::path& root, std::string_view name, const fs::path& to) {
    const fs::path link = root / name;
    fs::path fresh = link;
    fresh += ".new";
    std::error_code error;
    fs::remove(fresh, error);
    fs::create_symlink(to, fresh, error);
    if (!error)
        fs::rename(fresh, link, error);
    if (error) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return "cannot point " + link.string() + " at " + to.string() + ": " + error.message();
    }
    return std::nullopt;
}

// The version becomes a single folder name: "1.2.0" passes, "../x" does not. A leading dot is
// reserved for the unpacking folder. The explicit length 3 keeps the zero character in the
// searched set.
bool plain_version(const std::string& version) {
    return !version.empty() && version != "." && version != ".." &&
           version.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos && version.front() != '.';
}

} // namespace

std::optional<InstallRoot> InstallRoot::at(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root / "versions", error) || !is_link(root / "current"))
        return std::nullopt;
    return InstallRoot(fs::absolute(root, error));
}

// Resolving links first lets a start through "current" work: root/current/game becomes
// root/versions/1.2/game, and two parents up is "versions".
std::optional<InstallRoot> InstallRoot::of_program(const fs::path& program) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(program, error);
    if (error)
        return std::nullopt;
    const fs::path versions = real.parent_path().parent_path();
    if (versions.filename() != "versions")
        return std::nullopt;
    return at(versions.parent_path());
}

std::optional<std::string> InstallRoot::install(const std::string& version, const fs::path& archive) {
    if (!plain_version(version))
        return "\"" + version + "\" cannot name a folder";
    RootLock lock(m_root);
    if (!lock.held())
        return "another update holds " + m_root.string();
    std::error_code error;
    const fs::path previous = fs::read_symlink(m_root / "current", error);
    if (error)
        return "cannot read " + (m_root / "current").string() + ": " + error.message();
    const fs::path relative = fs::path("versions") / version;
    // Without this stop, the removal below would delete the folder in use.
    if (previous.lexically_normal() == relative)
        return version + " is already current";

    // Unpacked under a name no version can have, then renamed: versions/VERSION is whole or absent.
    const fs::path unpacking = m_root / "versions" / ("." + version + ".unpacking");
    fs::remove_all(unpacking, error);
    if (auto refused = unpack_release_archive(archive, unpacking))
        return refused;
    // Checked while the release is still under its temporary name, so an incomplete one does not
    // replace an existing folder.
    if (!fs::is_regular_file(unpacking / program_name)) {
        fs::remove_all(unpacking, error);
        return "the release has no " + std::string(program_name);
    }
    // Left by an update that was rolled back: replaced by the one just checked.
    fs::remove_all(m_root / relative, error);
    fs::rename(unpacking, m_root / relative, error);
    if (error) {
        std::error_code ignored;
        fs::remove_all(unpacking, ignored);
        return "cannot move the release into place: " + error.message();
    }
    // "previous" moves first. Going from 1.1 to 1.2, a failure at the second link leaves "current"
    // on 1.1, still runnable.
    if (auto failed = point_link(m_root, "previous", previous))
        return failed;
    return point_link(m_root, "current", relative);
}

std::optional<std::string> InstallRoot::rollback() {
    RootLock lock(m_root);
    if (!lock.held())
        return "another update holds " + m_root.string();
    std::error_code error;
    const fs::path previous = fs::read_symlink(m_root / "previous", error);
    if (error)
        return "there is no previous version to return to";
    // The link's text is relative, such as versions/1.1, so it is joined to the root. Checking the
    // program first keeps "current" off a folder that cannot start.
    if (!fs::is_regular_file(m_root / previous / program_name))
        return "the previous version " + previous.string() + " is incomplete";
    const fs::path current = fs::read_symlink(m_root / "current", error);
    if (error)
        return "cannot read " + (m_root / "current").string() + ": " + error.message();
    if (auto failed = point_link(m_root, "current", previous))
        return failed;
    // The version just left becomes "previous", so a second rollback returns to it.
    return point_link(m_root, "previous", current);
}

} // namespace holdem::account
