#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The steps of making a client release; each returns why it failed, or nothing.
namespace holdem::release {

// A new Ed25519 key pair: the secret key (hex) into a file only its owner may read, which must not
// exist yet; the public key (hex, for the client's "release_public_key") into `public_key_hex`.
std::optional<std::string> make_keys(const std::filesystem::path& secret_key_file,
                                     std::string& public_key_hex);

// Zips a folder's regular files and folders, keeping the executable bit; anything else refuses.
std::optional<std::string> pack(const std::filesystem::path& folder, const std::filesystem::path& archive);

// Puts the archive into the release folder with its manifest "release-PLATFORM.json" (version,
// platform, file, size, sha256) and the manifest's detached signature "release-PLATFORM.json.sig".
std::optional<std::string> sign(const std::filesystem::path& secret_key_file,
                                const std::filesystem::path& archive, const std::string& version,
                                const std::string& platform, const std::filesystem::path& release_folder);

// A new install root holding `folder` as versions/VERSION, made current.
std::optional<std::string> lay_out_root(const std::filesystem::path& root, const std::string& version,
                                        const std::filesystem::path& folder);

} // namespace holdem::release
