/*
 * Turns passwords into libsodium's self-describing Argon2id strings and checks passwords against
 * them. The work factors matter only while hashing, because a check reads them back from the
 * stored string.
 */
#include "server/accounts/password_hash.h"

#include "server/util/secure_random.h"

#include <sodium.h>

namespace holdem::server {

std::optional<HashCost> parse_hash_cost(std::string_view name) {
    if (name == "minimal")
        return HashCost::Minimal;
    if (name == "interactive")
        return HashCost::Interactive;
    if (name == "moderate")
        return HashCost::Moderate;
    return std::nullopt;
}

std::optional<std::string> hash_password(std::string_view password, HashCost cost) {
    if (!secure_random_ready())
        return std::nullopt;
    unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    std::size_t memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    switch (cost) {
    case HashCost::Minimal:
        ops = crypto_pwhash_OPSLIMIT_MIN;
        memory = crypto_pwhash_MEMLIMIT_MIN;
        break;
    case HashCost::Interactive:
        break;
    case HashCost::Moderate:
        ops = crypto_pwhash_OPSLIMIT_MODERATE;
        memory = crypto_pwhash_MEMLIMIT_MODERATE;
        break;
    }
    // This size includes the terminating zero that libsodium writes, so the string built below
    // ends where the hash does.
    char encoded[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(encoded, password.data(), password.size(), ops, memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(encoded);
}

bool verify_password(std::string_view password, const std::string& encoded_hash) {
    // An empty hash matches no password. A false result therefore covers checks that could not be
    // made as well as wrong passwords, and the caller cannot tell them apart.
    if (!secure_random_ready() || encoded_hash.empty())
        return false;
    return crypto_pwhash_str_verify(encoded_hash.c_str(), password.data(), password.size()) == 0;
}

} // namespace holdem::server
