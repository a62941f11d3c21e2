/*
 * Turns a zip file into a folder tree in two passes over one open archive. The first pass reads
 * the names from the raw central directory, pairs them by position with libzip's entries and
 * builds a checked list without touching the disk; the second writes that list out. Failures
 * travel up as text, and an empty optional means success. The function at the end makes sure
 * nothing stands at the target beforehand, which is why it may delete the whole tree when a write
 * fails.
 */
#include "client/account/update/release_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace holdem::account {
namespace {

// zip_discard closes the archive without writing anything back, which suits one opened read-only.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// What the writing pass needs of one entry: libzip opens it by index, while the name is the one
// from the raw directory.
struct Entry {
    zip_uint64_t index = 0;
    std::string name;
    bool folder = false;
    bool executable = false;
};

// Compares whole steps between slashes, so "a/../b" is refused while "a..b" passes.
bool name_is_safe(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // With "a/" the steps are "a" and then an empty one at start 2, which equals the size; min
    // turns "no further slash" into the end of the name, so the loop ends after the last step.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Starts at the highest byte: 0x34 0x12 with width 2 gives 0x1234. The caller makes sure that at +
// width lies inside the string.
std::uint32_t little_endian(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Every name exactly as the central directory stores it, in entry order. libzip hands names out
// changed (a NUL becomes a space), so the check reads them here. Nothing for an archive whose
// directory cannot be read this way (ZIP64 included: no release is that large).
std::optional<std::vector<std::string>> stored_names(const std::filesystem::path& file) {
    constexpr std::size_t end_record = 22;
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!in || error || size < end_record)
        return std::nullopt;
    // The end record is 22 bytes plus a comment of at most 0xFFFF bytes, so it must start within
    // this tail. A smaller file is read whole.
    const std::size_t tail_size =
        static_cast<std::size_t>(std::min<std::uintmax_t>(size, end_record + 0xFFFF));
    std::string tail(tail_size, '\0');
    in.seekg(static_cast<std::streamoff>(size - tail_size));
    in.read(tail.data(), static_cast<std::streamsize>(tail_size));
    // The search runs backwards to take the last signature, and 22 bytes must follow it before the
    // fixed fields are read.
    const std::size_t end = tail.rfind(std::string_view("PK\5\6", 4));
    if (!in || end == std::string::npos || end + end_record > tail.size())
        return std::nullopt;
    const std::uint32_t count = little_endian(tail, end + 10, 2);
    const std::uint32_t directory_size = little_endian(tail, end + 12, 4);
    const std::uint32_t directory_offset = little_endian(tail, end + 16, 4);
    // The all-ones values are ZIP64's marks for "stored elsewhere". The sum is widened to 64 bits
    // so that it cannot wrap round and pass the size test.
    if (count == 0xFFFF || directory_offset == 0xFFFFFFFF ||
        std::uintmax_t{directory_offset} + directory_size > size)
        return std::nullopt;
    std::string directory(directory_size, '\0');
    in.seekg(directory_offset);
    in.read(directory.data(), directory_size);
    if (!in)
        return std::nullopt;
    std::vector<std::string> names;
    // Each record is 46 fixed bytes, then name, extra field and comment, whose lengths stand at
    // 28, 30 and 32. A name of 8 bytes with 4 extra bytes and no comment puts the next record 58
    // bytes on. The bound is tested before compare, which throws for a start past the end.
    for (std::size_t at = 0; names.size() < count;) {
        if (at + 46 > directory.size() || directory.compare(at, 4, std::string_view("PK\1\2", 4)) != 0)
            return std::nullopt;
        const std::size_t name = little_endian(directory, at + 28, 2);
        if (at + 46 + name > directory.size())
            return std::nullopt;
        names.push_back(directory.substr(at + 46, name));
        at += 46 + name + little_endian(directory, at + 30, 2) + little_endian(directory, at + 32, 2);
    }
    return names;
}

std::optional<std::string> read_entries(zip_t* archive, const std::vector<std::string>& names,
                                        std::vector<Entry>& entries) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Names and entries are matched by index alone, so differing counts would pair a checked name
    // with another entry's content.
    if (count < 0 || static_cast<std::size_t>(count) != names.size())
        return std::string("the archive's directory does not match its entries");
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const std::string* name = &names[index];
        if (!name_is_safe(*name))
            return "entry \"" + *name + "\" would leave the target";
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
            return "entry \"" + *name + "\" has no readable attributes";
        // back() needs a name that is not empty, which name_is_safe has just ensured.
        const bool folder = name->back() == '/';
        mode_t mode = 0;
        // Unix archives keep the file mode in the upper 16 bits: 0x81ED0000 gives octal 100755, a
        // regular file its owner may execute. For other systems mode stays 0, which passes the
        // kind test below and leaves the file not executable.
        if (system == ZIP_OPSYS_UNIX)
            mode = static_cast<mode_t>(attributes >> 16);
        const mode_t kind = mode & S_IFMT;
        if (kind != 0 && kind != (folder ? S_IFDIR : S_IFREG))
            return "entry \"" + *name + "\" is neither a regular file nor a folder";
        entries.push_back({index, *name, folder, (mode & S_IXUSR) != 0});
    }
    return std::nullopt;
}

std::optional<std::string> write_entry(zip_t* archive, const Entry& entry, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::create_directories(to.parent_path(), error);
    if (error)
        return "cannot create " + to.parent_path().string() + ": " + error.message();
    std::unique_ptr<zip_file_t, EntryCloser> in(zip_fopen_index(archive, entry.index, 0));
    if (!in)
        return "cannot read entry \"" + entry.name + "\": " + zip_strerror(archive);
    // The target started out empty, so something already at this path came from an earlier entry.
    // symlink_status looks at the path itself, without following a link.
    if (std::filesystem::exists(std::filesystem::symlink_status(to)))
        return "entry \"" + entry.name + "\" appears twice";
    std::ofstream out(to, std::ios::binary);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
        if (got < 0)
            return "entry \"" + entry.name + "\" is damaged: " + zip_file_strerror(in.get());
        if (got == 0)
            break;
        out.write(buffer.data(), got);
    }
    // Closing flushes the last buffered bytes, so a full disk may show only here; the stream is
    // tested afterwards for that reason.
    out.close();
    if (!out)
        return "cannot write " + to.string();
    using std::filesystem::perms;
    // Octal 755 or 644, set explicitly so that the umask does not decide; the archive's other mode
    // bits are dropped.
    const perms mode = entry.executable
                           ? perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                 perms::others_exec
                           : perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    std::filesystem::permissions(to, mode, error);
    if (error)
        return "cannot set the mode of " + to.string() + ": " + error.message();
    return std::nullopt;
}

std::optional<std::string> unpack_checked(zip_t* archive, const std::vector<Entry>& entries,
                                          const std::filesystem::path& target) {
    std::error_code error;
    // create_directory returns false without an error when the folder is already there, hence the
    // two endings of the message.
    if (!std::filesystem::create_directory(target, error) || error)
        return "cannot create " + target.string() + (error ? ": " + error.message() : " (exists)");
    for (const Entry& entry : entries) {
        const auto to = target / entry.name;
        if (entry.folder) {
            // An existing folder is no error here: a file listed earlier may have created it as
            // its parent.
            std::filesystem::create_directories(to, error);
            if (error)
                return "cannot create " + to.string() + ": " + error.message();
            continue;
        }
        if (auto failed = write_entry(archive, entry, to))
            return failed;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> unpack_release_archive(const std::filesystem::path& archive_path,
                                                  const std::filesystem::path& target) {
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = "cannot open " + archive_path.string() + ": " + zip_error_strerror(&error);
        zip_error_fini(&error);
        return text;
    }
    const auto names = stored_names(archive_path);
    if (!names)
        return "cannot read the directory of " + archive_path.string();
    std::vector<Entry> entries;
    if (auto refused = read_entries(archive.get(), *names, entries))
        return refused;
    // This has to come before unpack_checked, because a failure there removes the target, and a
    // folder from before this call would go with it.
    if (std::filesystem::exists(std::filesystem::symlink_status(target)))
        return target.string() + " already exists";
    auto failed = unpack_checked(archive.get(), entries, target);
    if (failed) {
        std::error_code ignored;
        std::filesystem::remove_all(target, ignored);
    }
    return failed;
}

} // namespace holdem::account
