#pragma once

#include <cstdint>
#include <string>

namespace holdem::server {

using AccountId = std::int64_t;

// The one block on an account's play, whether the loss limit or the operator set it. Joins are
// refused while it stands.
struct PlayBlock {
    std::int64_t from = 0;  // unix seconds
    std::int64_t until = 0; // unix seconds; 0 = none

    bool stands_at(std::int64_t unix_seconds) const { return unix_seconds < until; }
};

// One player account as the store keeps it. Money is only ever changed by the store's own
// operations (in transactions), never set from a client's claim.
struct Account {
    AccountId id = 0;
    std::string email;
    std::string password_hash; // Argon2id, libsodium's encoded form
    std::string unique_id;     // "uuID"
    std::string real_name;     // "Name" of the sign-in answer
    std::string player_name;   // the nickname, "PlayerName"; empty until chosen
    int character = 0;
    int level = 1;
    double experience = 0;
    std::int64_t money = 0;
    int cash = 0;
    int boll = 0;
    int goods_point = 0;
    int wins = 0;
    int losses = 0;
    std::string country;
    std::string limit_money;
    std::string limit_time;
    std::string possession;
    int login_count = 0;
    bool locked = false;
    bool verification_required = false;
    PlayBlock play_block;
};

// One mail in an account's box.
struct Mail {
    std::int64_t id = 0; // "Message_Num"
    AccountId recipient = 0;
    std::string sender_name;
    std::string subject;
    std::string body;
    std::int64_t sent_at = 0;    // unix seconds
    std::int64_t expires_at = 0; // unix seconds
    bool read = false;
};

// What a new account starts with (seed file, tests).
struct NewAccount {
    std::string email;
    std::string password_hash;
    std::string real_name;
    std::string player_name;
    int character = 0;
    std::int64_t money = 0;
    int cash = 0;
    std::string country = "KR";
};

} // namespace holdem::server
