/*
 * Runs release unpacking and version switching against real files in a scratch folder. The archive
 * tests call unpack_release_archive directly, while the root tests go through InstallRoot, whose
 * install and rollback move the current and previous links between folders under versions. An
 * empty optional means success and a filled one means refusal, so refusals are checked twice: by
 * the returned value and by what is left on disk.
 */
#include "client/account/update/install_root.h"
#include "client/account/update/release_archive.h"
#include "tests/account_update/release_fixtures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace holdem::account {
namespace {

using namespace testing;

// Stores `bytes` over the same-length `from` inside the archive's headers, so a name can hold
// what libzip would not write (a NUL).
std::string patched(std::string bytes, std::string_view from, std::string_view to) {
    // A zip stores an entry's name in its local header and again in the central directory, so
    // replacing just the first hit would leave the two disagreeing. Equal lengths keep the
    // archive's recorded offsets valid.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
        bytes.replace(at, from.size(), to);
    return bytes;
}

struct ArchiveFixture : ::testing::Test {
    // Must stay the first member: the two paths below are initialised from it in declaration
    // order. The target is only named here, not created, because unpacking refuses a folder that
    // exists.
    ScratchFolder scratch;
    fs::path archive = scratch.path / "release.zip";
    fs::path target = scratch.path / "out";
};

TEST_F(ArchiveFixture, RefusesTheWholeArchiveForOneEntryThatWouldLeaveTheTargetOrIsNoPlainFile) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const ArchiveEntry good{"holdem-client", "program", S_IFREG | 0755};
    // The sound entry comes first, so an unpacker that wrote while still checking would leave a
    // target behind. From the target, "assets/../../escape.txt" goes down one and up two, landing
    // beside it in the scratch folder, where the loop looks. The NUL name passes its length, 4 + 1
    // + 4 = 9, since a view built from the bare literal would end after "safe".
    const std::vector<Case> cases{
        {"parent step first", zip_bytes(scratch.path, {good, {"../escape.txt", "x"}})},
        {"parent step inside", zip_bytes(scratch.path, {good, {"assets/../../escape.txt", "x"}})},
        {"parent folder entry", zip_bytes(scratch.path, {good, {"../", "", S_IFDIR | 0755}})},
        {"absolute path", zip_bytes(scratch.path, {good, {"/tmp/escape.txt", "x"}})},
        {"backslash", zip_bytes(scratch.path, {good, {"..\\escape.txt", "x"}})},
        {"NUL in a name", patched(zip_bytes(scratch.path, {good, {"safeXname", "x"}}), "safeXname",
                                  std::string_view("safe\0name", 9))},
        {"symbolic link", zip_bytes(scratch.path, {good, {"link", "/etc/passwd", S_IFLNK | 0777}})},
        {"device", zip_bytes(scratch.path, {good, {"tty", "", S_IFCHR | 0666}})},
        {"not an archive", "PK but nothing else"},
    };
    for (const Case& c : cases) {
        write_bytes(archive, c.bytes);
        EXPECT_TRUE(unpack_release_archive(archive, target).has_value()) << c.what;
        // symlink_status does not follow links, so even a dangling link left at the target would
        // count as something created.
        EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << c.what;
        EXPECT_FALSE(fs::exists(scratch.path / "escape.txt")) << c.what;
    }
}

TEST_F(ArchiveFixture, UnpacksFilesAndFoldersKeepingTheExecutableBit) {
    // "assets/a/" has no entry of its own, so the unpacker has to create that parent for b.txt.
    // The last entry carries mode 0 and must still come out as a regular file.
    write_bytes(archive, zip_bytes(scratch.path, {{"holdem-client", "program", S_IFREG | 0755},
                                                  {"assets/", "", S_IFDIR | 0755},
                                                  {"assets/a/b.txt", "deep", S_IFREG | 0644},
                                                  {"plain.txt", "no unix attributes", 0}}));
    ASSERT_EQ(unpack_release_archive(archive, target), std::nullopt);
    EXPECT_EQ(read_bytes(target / "holdem-client"), "program");
    EXPECT_EQ(read_bytes(target / "assets/a/b.txt"), "deep");
    EXPECT_EQ(read_bytes(target / "plain.txt"), "no unix attributes");
    EXPECT_NE(fs::status(target / "holdem-client").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(target / "assets/a/b.txt").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(ArchiveFixture, NeverUnpacksIntoAFolderThatExists) {
    write_bytes(archive, program_archive(scratch.path, "1.1.0"));
    fs::create_directory(target);
    write_bytes(target / "keep.txt", "mine");
    EXPECT_TRUE(unpack_release_archive(archive, target).has_value());
    EXPECT_EQ(read_bytes(target / "keep.txt"), "mine");
}

struct RootFixture : ::testing::Test {
    // The body runs after the members below are initialised, so root_folder is already set here.
    RootFixture() { lay_out_root(root_folder, "1.0.0"); }
    ScratchFolder scratch;
    fs::path root_folder = scratch.path / "root";
    fs::path archive = scratch.path / "release.zip";
};

TEST_F(RootFixture, FoundOnlyFromAProgramInsideVersions) {
    EXPECT_TRUE(InstallRoot::of_program(root_folder / "versions/1.0.0/holdem-client"));
    EXPECT_TRUE(InstallRoot::of_program(root_folder / "current/holdem-client"));
    EXPECT_FALSE(InstallRoot::of_program(scratch.path / "holdem-client"));
    EXPECT_FALSE(InstallRoot::at(scratch.path));
}

TEST_F(RootFixture, InstallSwitchesCurrentKeepsThePreviousAndRollbackSwitchesBack) {
    auto root = InstallRoot::at(root_folder);
    ASSERT_TRUE(root);
    write_bytes(archive, program_archive(scratch.path, "1.1.0"));
    ASSERT_EQ(root->install("1.1.0", archive), std::nullopt);
    // read_symlink returns the stored text unresolved, which pins the links as relative to the
    // root; an absolute target would fail here.
    EXPECT_EQ(fs::read_symlink(root_folder / "current"), fs::path("versions/1.1.0"));
    EXPECT_EQ(fs::read_symlink(root_folder / "previous"), fs::path("versions/1.0.0"));
    EXPECT_EQ(read_bytes(root->current_program()), "#!/bin/sh\necho 1.1.0\n");
    EXPECT_TRUE(fs::exists(root_folder / "versions/1.0.0/holdem-client"));

    // Rollback swaps the two links, so 1.1.0 becomes the previous version and its folder stays in
    // place.
    ASSERT_EQ(root->rollback(), std::nullopt);
    EXPECT_EQ(read_bytes(root->current_program()), "old program 1.0.0");
    EXPECT_EQ(fs::read_symlink(root_folder / "previous"), fs::path("versions/1.1.0"));
    // A rolled-back version installs again over its old folder.
    ASSERT_EQ(root->install("1.1.0", archive), std::nullopt);
    EXPECT_EQ(read_bytes(root->current_program()), "#!/bin/sh\necho 1.1.0\n");
}

TEST_F(RootFixture, RefusedInstallsLeaveTheRootByteIdentical) {
    struct Case {
        const char* what;
        std::string version;
        std::string bytes;
    };
    // The version "../1.1.0" comes with a sound archive, so only the version text can cause that
    // refusal. Keeping 40 bytes cuts off the central directory, which sits at the end of a zip.
    const std::vector<Case> cases{
        {"parent step", "1.1.0",
         zip_bytes(scratch.path, {{"holdem-client", "p", S_IFREG | 0755}, {"../../x", "x"}})},
        {"absolute path", "1.1.0",
         zip_bytes(scratch.path, {{"holdem-client", "p", S_IFREG | 0755}, {"/x", "x"}})},
        {"no program", "1.1.0", zip_bytes(scratch.path, {{"readme.txt", "x"}})},
        {"damaged archive", "1.1.0", program_archive(scratch.path, "1.1.0").substr(0, 40)},
        {"version naming a path", "../1.1.0", program_archive(scratch.path, "1.1.0")},
        {"the current version", "1.0.0", program_archive(scratch.path, "1.0.0")},
    };
    auto root = InstallRoot::at(root_folder);
    ASSERT_TRUE(root);
    // One snapshot serves all cases, so leftovers from any of them show up. The archive lies
    // outside root_folder, and rewriting it does not alter the snapshot.
    const auto before = snapshot(root_folder);
    for (const Case& c : cases) {
        write_bytes(archive, c.bytes);
        EXPECT_TRUE(root->install(c.version, archive).has_value()) << c.what;
        EXPECT_EQ(snapshot(root_folder), before) << c.what;
    }
    EXPECT_TRUE(root->rollback().has_value()) << "no previous version yet";
    EXPECT_EQ(snapshot(root_folder), before);
}

TEST_F(RootFixture, AnotherUpdateHoldingTheLockRefusesTheInstall) {
    auto root = InstallRoot::at(root_folder);
    ASSERT_TRUE(root);
    write_bytes(archive, program_archive(scratch.path, "1.1.0"));
    // flock locks belong to the open file description, so this separate open conflicts with
    // install's own lock even within one process. Install must refuse at once: waiting would hang
    // the test, as the holder is the same thread.
    const int other = ::open(root_folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const auto before = snapshot(root_folder);
    EXPECT_TRUE(root->install("1.1.0", archive).has_value());
    EXPECT_EQ(snapshot(root_folder), before);
    ::close(other);
    // Closing the only descriptor released the lock, and the same InstallRoot object can install
    // after its earlier refusal.
    EXPECT_EQ(root->install("1.1.0", archive), std::nullopt);
}

} // namespace
} // namespace holdem::account
