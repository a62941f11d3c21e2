#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace holdem::server {

// Argon2id work factors. Stored hashes carry their own factors, so lowering the setting (tests)
// never weakens hashes made earlier.
enum class HashCost { Minimal, Interactive, Moderate };

std::optional<HashCost> parse_hash_cost(std::string_view name);

// libsodium's encoded Argon2id string, or nullopt when hashing failed (out of memory).
std::optional<std::string> hash_password(std::string_view password, HashCost cost);
bool verify_password(std::string_view password, const std::string& encoded_hash);

} // namespace holdem::server
