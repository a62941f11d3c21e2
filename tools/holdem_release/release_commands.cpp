/*
 * Makes signing keys, zips a folder, publishes a signed archive and lays out an install root. The
 * commands share no memory and meet only through files: make_keys writes the hex that
 * read_secret_key later decodes for sign, and an archive from pack can be handed to sign.
 * libsodium must be started before its other calls, so make_keys and sign each begin with
 * sodium_init.
 */
#include "tools/holdem_release/release_commands.h"

#include "client/account/update/file_digest.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

namespace holdem::release {
namespace {

namespace fs = std::filesystem;

// The stream is closed before it is tested because buffered bytes may fail only when flushed. A
// failed open shows up there too, since the failure state stays set.
std::optional<std::string> write_file(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        return "cannot write " + file.string();
    return std::nullopt;
}

// Reads one word, so the newline make_keys adds is left out. A missing file gives empty hex, which
// decodes to length 0 and fails the length check, as a short key does.
std::optional<std::array<unsigned char, crypto_sign_SECRETKEYBYTES>> read_secret_key(const fs::path& file) {
    std::ifstream in(file);
    std::string hex;
    in >> hex;
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> key{};
    std::size_t length = 0;
    if (sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
        length != key.size())
        return std::nullopt;
    return key;
}

template <std::size_t N>
std::string hex_of(const std::array<unsigned char, N>& bytes) {
    // sodium_bin2hex also writes a terminating zero: 32 bytes need 65 characters, and dropping the
    // zero leaves 64.
    std::string hex(2 * N + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), N);
    hex.pop_back();
    return hex;
}

struct ArchiveDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

} // namespace

std::optional<std::string> make_keys(const fs::path& secret_key_file, std::string& public_key_hex) {
    if (sodium_init() < 0)
        return "libsodium did not start";
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key{};
    crypto_sign_keypair(public_key.data(), secret_key.data());
    // O_EXCL fails if the name is taken, so an existing key is not overwritten, and mode 0600
    // applies from the moment the file is created.
    const int fd = ::open(secret_key_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return "cannot create " + secret_key_file.string() + " (it must not exist yet)";
    const std::string text = hex_of(secret_key) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    sodium_memzero(secret_key.data(), secret_key.size());
    if (::close(fd) != 0 || !written)
        return "cannot write " + secret_key_file.string();
    public_key_hex = hex_of(public_key);
    return std::nullopt;
}

std::optional<std::string> pack(const fs::path& folder, const fs::path& archive_path) {
    int code = 0;
    std::unique_ptr<zip_t, ArchiveDiscarder> archive(
        zip_open(archive_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive)
        return "cannot create " + archive_path.string();
    std::vector<fs::path> items;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        items.push_back(item.path());
    // Directory iteration has no fixed order. Sorting gives the same names the same entry order
    // and puts a folder ahead of its contents.
    std::sort(items.begin(), items.end());
    for (const fs::path& item : items) {
        // symlink_status describes the link itself, so a symbolic link reaches the refusing branch
        // instead of being followed.
        const auto status = fs::symlink_status(item);
        const std::string name = fs::relative(item, folder).generic_string();
        zip_int64_t index = -1;
        unsigned mode = static_cast<unsigned>(status.permissions()) & 0777;
        if (fs::is_directory(status)) {
            index = zip_dir_add(archive.get(), name.c_str(), ZIP_FL_ENC_UTF_8);
            mode |= 0040000;
        } else if (fs::is_regular_file(status)) {
            zip_source_t* source = zip_source_file(archive.get(), item.c_str(), 0, -1);
            if (source)
                index = zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // zip_file_add takes over the source only when it succeeds; after a failure it must be
            // freed here.
            if (index < 0)
                zip_source_free(source);
            mode |= 0100000;
        } else {
            return item.string() + " is neither a regular file nor a folder";
        }
        // Unix modes belong in the upper 16 bits of the external attributes: a file with 0755 has
        // become 0100755, type bits included, before the shift.
        if (index < 0 || zip_file_set_external_attributes(archive.get(), static_cast<zip_uint64_t>(index), 0,
                                                          ZIP_OPSYS_UNIX, mode << 16) != 0)
            return "cannot add " + item.string() + ": " + zip_strerror(archive.get());
    }
    if (zip_close(archive.get()) != 0)
        return "cannot write " + archive_path.string() + ": " + zip_strerror(archive.get());
    // A successful zip_close has already freed the handle, so the pointer must let go of it or it
    // would be freed twice. On the earlier returns the discarder drops the archive unwritten.
    archive.release();
    return std::nullopt;
}

std::optional<std::string> sign(const fs::path& secret_key_file, const fs::path& archive,
                                const std::string& version, const std::string& platform,
                                const fs::path& release_folder) {
    if (sodium_init() < 0)
        return "libsodium did not start";
    auto secret_key = read_secret_key(secret_key_file);
    if (!secret_key)
        return secret_key_file.string() + " holds no secret key";
    const auto digest = account::sha256_of_file(archive);
    if (!digest)
        return "cannot read " + archive.string();
    std::error_code error;
    fs::create_directories(release_folder, error);
    const fs::path published = release_folder / archive.filename();
    // The archive may already lie in the release folder, and copying a file onto itself would
    // fail. Each call resets error, so the test below sees the last one; a folder that could not
    // be created shows up as a failed copy.
    if (!fs::equivalent(archive, published, error))
        fs::copy_file(archive, published, fs::copy_options::overwrite_existing, error);
    if (error)
        return "cannot copy the archive into " + release_folder.string() + ": " + error.message();
    const std::string manifest = nlohmann::json{
        {"version", version},
        {"platform", platform},
        {"file", archive.filename().string()},
        {"size", fs::file_size(archive)},
        {"sha256", *digest}}.dump(1);
    // The signature covers these exact bytes, so the same string has to be written to the manifest
    // file unchanged.
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(manifest.data()),
                         manifest.size(), secret_key->data());
    sodium_memzero(secret_key->data(), secret_key->size());
    const fs::path manifest_file = release_folder / ("release-" + platform + ".json");
    if (auto failed = write_file(manifest_file, manifest))
        return failed;
    return write_file(manifest_file.string() + ".sig",
                      std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()));
}

std::optional<std::string> lay_out_root(const fs::path& root, const std::string& version,
                                        const fs::path& folder) {
    std::error_code error;
    if (fs::exists(root, error))
        return root.string() + " exists already";
    fs::create_directories(root / "versions", error);
    if (!error)
        fs::copy(folder, root / "versions" / version, fs::copy_options::recursive, error);
    // The link target is relative to the root, so "current" still resolves after the root is
    // moved. It is made last, only once the copy has succeeded.
    if (!error)
        fs::create_directory_symlink(fs::path("versions") / version, root / "current", error);
    if (error)
        return "cannot lay out " + root.string() + ": " + error.message();
    return std::nullopt;
}

} // namespace holdem::release
