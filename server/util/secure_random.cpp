/*
 * Wraps libsodium for random tokens, digests, secret comparison and unbiased bounded draws. The
 * helpers that need the library initialised go through secure_random_ready first, so callers need
 * no set-up order of their own.
 */
#include "server/util/secure_random.h"

#include <sodium.h>

#include <cassert>
#include <cstdlib>
#include <vector>

namespace holdem::server {

namespace {

std::string to_hex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a terminating NUL, hence the extra character that pop_back
    // removes: 2 bytes need a buffer of 5 and leave 4 digits.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

} // namespace

bool secure_random_ready() {
    // The static is initialised once even when threads race here. sodium_init returns 1 if the
    // library was already started, so only a negative value is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string random_hex(std::size_t byte_count) {
    secure_random_ready();
    std::vector<unsigned char> bytes(byte_count);
    randombytes_buf(bytes.data(), bytes.size());
    return to_hex(bytes.data(), bytes.size());
}

std::string digest_hex(std::string_view text) {
    secure_random_ready();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    return to_hex(digest, sizeof digest);
}

bool secrets_equal(std::string_view a, std::string_view b) {
    // sodium_memcmp takes a single length for both sides, so unequal sizes have to be settled
    // before it.
    if (a.size() != b.size())
        return false;
    if (a.empty())
        return true;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

SecureRandom::SecureRandom() {
    if (!secure_random_ready())
        std::abort(); // no safe shuffle without a working cryptographic source
}

std::uint32_t SecureRandom::below(std::uint32_t bound) {
    assert(bound > 0 && "below() needs a positive bound");
    // Yields 0 to bound - 1 without the bias a plain modulo would give the lower values.
    return randombytes_uniform(bound);
}

} // namespace holdem::server
