/*
 * Makes the material the update tests work on: temporary folders, signing keys, digests, ZIP
 * archives and an install root. Archives are built through a scratch file but returned as bytes,
 * so a test can hash, sign, alter and serve them in memory. Signatures and digests come from
 * libsodium, so the code under test meets real ones. A snapshot taken before and after an update
 * shows whether a folder was touched.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace holdem::account::testing {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const fs::path& file, std::string_view bytes) {
    // An ofstream does not create missing folders, so they are made first.
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes can be read back
    // as soon as the function returns.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder of its own under the system's temporary folder, removed with the fixture.
struct ScratchFolder {
    ScratchFolder() {
        // mkdtemp replaces the six X characters in place, which is why it needs a writable string
        // and not a literal.
        std::string pattern = (fs::temp_directory_path() / "holdem-update-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        // With an error code, a failed removal is reported there instead of thrown out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

struct ReleaseKeys {
    ReleaseKeys() {
        // sodium_init returns 1 when it has already run, so a second key pair in the same process
        // is fine; a negative result is the failure.
        if (sodium_init() < 0)
            std::abort();
        crypto_sign_keypair(public_key.data(), secret_key.data());
    }
    std::string public_hex() const {
        // sodium_bin2hex also writes a terminating zero: 32 key bytes need 64 digits plus 1. The
        // extra character is dropped again below.
        std::string hex(2 * public_key.size() + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), public_key.data(), public_key.size());
        hex.pop_back();
        return hex;
    }
    // Returns the 64 raw signature bytes, not hex and without the message. The length output is
    // null because the size is fixed.
    std::string sign(std::string_view message) const {
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                             secret_key.data());
        return signature;
    }
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key{};
};

// Gives 64 lower-case hex digits for the 32 digest bytes, with the same room for the terminator as
// public_hex().
inline std::string sha256_hex(std::string_view bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string hex(2 * digest.size() + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

struct ArchiveEntry {
    std::string name;
    std::string content;
    // Unix mode with its kind; 0: no Unix attributes at all.
    unsigned mode = S_IFREG | 0644;
};

// A ZIP archive written by libzip with the entries' names exactly as given.
inline std::string zip_bytes(const fs::path& scratch, const std::vector<ArchiveEntry>& entries) {
    const fs::path file = scratch / "built.zip";
    // ZIP_EXCL refuses an existing file, so a leftover from an earlier build has to go first.
    fs::remove(file);
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    for (const ArchiveEntry& entry : entries) {
        zip_int64_t index = 0;
        // A trailing slash marks a folder entry; its content is ignored.
        if (!entry.name.empty() && entry.name.back() == '/') {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The source points into entry.content without copying it, and libzip reads it in
            // zip_close, so the entries must stay alive until then.
            zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        }
        // The Unix mode sits in the upper 16 bits of the external attributes: a regular file with
        // 0755 is 0x81ED, stored as 0x81ED0000.
        if (entry.mode != 0)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(entry.mode) << 16);
    }
    // libzip writes the archive when it is closed, so the file can be read only after this.
    zip_close(archive);
    std::string bytes = read_bytes(file);
    fs::remove(file);
    return bytes;
}

// A release of the program: the binary (executable) and a data file.
inline std::string program_archive(const fs::path& scratch, const std::string& version) {
    // The version is part of the script's text, so a test can tell from the bytes which program
    // was launched.
    return zip_bytes(scratch, {{"holdem-client", "#!/bin/sh\necho " + version + "\n", S_IFREG | 0755},
                               {"assets/", "", S_IFDIR | 0755},
                               {"assets/readme.txt", "version " + version, S_IFREG | 0644}});
}

// An install root with one version installed and current.
inline void lay_out_root(const fs::path& root, const std::string& version) {
    write_bytes(root / "versions" / version / "holdem-client", "old program " + version);
    fs::permissions(root / "versions" / version / "holdem-client", fs::perms::owner_all);
    // The target is relative to the root, so reading the link gives "versions/1.0.0". An existing
    // link makes this throw, so a root is laid out once.
    fs::create_directory_symlink(fs::path("versions") / version, root / "current");
}

// Every path below the folder with its kind, mode, link target or content: equal snapshots mean
// the folder is byte-identical.
inline std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> seen;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        // Looks at the link itself; a plain status() would describe its target and the link branch
        // below would not be reached.
        const auto status = fs::symlink_status(item.path());
        std::string description = std::to_string(static_cast<unsigned>(status.permissions())) + " ";
        if (fs::is_symlink(status))
            description += "link " + fs::read_symlink(item.path()).string();
        else if (fs::is_directory(status))
            description += "folder";
        else
            description += "file " + read_bytes(item.path());
        seen[fs::relative(item.path(), folder).string()] = description;
    }
    return seen;
}

} // namespace holdem::account::testing
