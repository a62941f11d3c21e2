/*
 * Computes a file's SHA-256 with libsodium, reading in 64 KiB pieces so that memory use does not
 * grow with the file.
 */
#include "client/account/update/file_digest.h"

#include <sodium.h>

#include <array>
#include <fstream>

namespace holdem::account {

std::optional<std::string> sha256_of_file(const std::filesystem::path& file) {
    // A repeated call returns 1, so only a negative value is a failure.
    if (sodium_init() < 0)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::array<char, 64 * 1024> buffer{};
    // The last short read fails but still delivers bytes: 100 KiB is hashed as 65536, then 36864.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0)
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                  static_cast<unsigned long long>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state, digest.data());
    // 32 bytes give 64 digits plus the terminating zero, which pop_back removes.
    std::string hex(2 * digest.size() + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

} // namespace holdem::account
