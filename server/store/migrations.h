#pragma once

#include <span>

namespace holdem::server {

// Schema steps in order; a database at version N runs steps N+1 onwards, each in a transaction,
// and records the version in "PRAGMA user_version".
std::span<const char* const> schema_migrations();

} // namespace holdem::server
