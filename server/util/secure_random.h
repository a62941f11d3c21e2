#pragma once

#include "server/engine/random_source.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace holdem::server {

// Initialises libsodium once; false when the library cannot start (the server then refuses to run).
bool secure_random_ready();

// `byte_count` bytes from the system's cryptographic source, as lower-case hex.
std::string random_hex(std::size_t byte_count);

// Lower-case hex of a keyless BLAKE2b digest; used to keep tokens out of memory maps in clear.
std::string digest_hex(std::string_view text);

// Constant-time equality for secrets of possibly different lengths.
bool secrets_equal(std::string_view a, std::string_view b);

// The operating system's cryptographic source (libsodium's randombytes_uniform): the shuffle of
// every production hand.
class SecureRandom final : public engine::RandomSource {
public:
    SecureRandom();
    std::uint32_t below(std::uint32_t bound) override;
};

} // namespace holdem::server
