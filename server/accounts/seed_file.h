#pragma once

// Demo accounts for local play, from a JSON file: an array of objects with "email", "password",
// and optionally "real_name", "player_name", "character", "money", "cash". Accounts that already
// exist are left as they are. Passwords are hashed on the way in.

#include "server/accounts/accounts.h"

#include <string>

namespace holdem::server {

struct SeedResult {
    bool ok = false;
    int created = 0;
    std::string error;
};

SeedResult apply_seed_text(const std::string& text, Accounts& accounts);
SeedResult apply_seed_file(const std::string& path, Accounts& accounts);

} // namespace holdem::server
