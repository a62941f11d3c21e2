#include "server/store/migrations.h"

namespace holdem::server {

namespace {

constexpr const char* migration_1 = R"sql(
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    unique_id TEXT NOT NULL UNIQUE,
    real_name TEXT NOT NULL DEFAULT '',
    player_name TEXT NOT NULL DEFAULT '',
    character INTEGER NOT NULL DEFAULT 0,
    level INTEGER NOT NULL DEFAULT 1,
    experience REAL NOT NULL DEFAULT 0,
    money INTEGER NOT NULL DEFAULT 0 CHECK (money >= 0),
    cash INTEGER NOT NULL DEFAULT 0 CHECK (cash >= 0),
    boll INTEGER NOT NULL DEFAULT 0,
    goods_point INTEGER NOT NULL DEFAULT 0,
    wins INTEGER NOT NULL DEFAULT 0,
    losses INTEGER NOT NULL DEFAULT 0,
    country TEXT NOT NULL DEFAULT '',
    limit_money TEXT NOT NULL DEFAULT '',
    limit_time TEXT NOT NULL DEFAULT '',
    possession TEXT NOT NULL DEFAULT '',
    attendance INTEGER NOT NULL DEFAULT 0,
    attendance_count INTEGER NOT NULL DEFAULT 0,
    login_count INTEGER NOT NULL DEFAULT 0,
    failed_logins INTEGER NOT NULL DEFAULT 0,
    locked INTEGER NOT NULL DEFAULT 0,
    verification_required INTEGER NOT NULL DEFAULT 0,
    play_blocked_until INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX accounts_player_name ON accounts(player_name);
CREATE TABLE characters (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    character INTEGER NOT NULL,
    PRIMARY KEY (account_id, character)
);
CREATE TABLE table_stacks (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    room_id TEXT NOT NULL,
    stack INTEGER NOT NULL CHECK (stack >= 0),
    PRIMARY KEY (account_id, room_id)
);
CREATE TABLE mail (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    recipient INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    sender_name TEXT NOT NULL,
    subject TEXT NOT NULL,
    body TEXT NOT NULL,
    money INTEGER NOT NULL DEFAULT 0,
    sent_at INTEGER NOT NULL,
    read INTEGER NOT NULL DEFAULT 0,
    received INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE hand_logs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    room_id TEXT NOT NULL,
    played_at INTEGER NOT NULL,
    log TEXT NOT NULL
);
CREATE TABLE attendance (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    day TEXT NOT NULL,
    PRIMARY KEY (account_id, day)
);
CREATE TABLE news (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL,
    body TEXT NOT NULL,
    posted_at INTEGER NOT NULL
);
CREATE TABLE playing_limits (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    day TEXT NOT NULL,
    lost INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (account_id, day)
);
CREATE TABLE tournaments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL,
    start_time INTEGER NOT NULL,
    entry INTEGER NOT NULL,
    commission INTEGER NOT NULL,
    max_member INTEGER NOT NULL,
    settings TEXT NOT NULL DEFAULT '{}'
);
CREATE TABLE tournament_entries (
    tournament_id INTEGER NOT NULL REFERENCES tournaments(id) ON DELETE CASCADE,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    PRIMARY KEY (tournament_id, account_id)
);
)sql";

// Chips a player committed to a hand and then left it with: they stay journalled until that hand
// ends, so that a stop or a crash before then gives them back.
constexpr const char* migration_2 = R"sql(
CREATE TABLE hand_commitments (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    room_id TEXT NOT NULL,
    amount INTEGER NOT NULL CHECK (amount >= 0),
    PRIMARY KEY (account_id, room_id)
);
)sql";

// One playing block per account (the loss limit's and the operator's alike) and the results the
// loss limit counts, both kept across restarts; a block set before its start was kept counts from
// the migration. Mail gets its expiry.
constexpr const char* migration_3 = R"sql(
ALTER TABLE accounts ADD COLUMN play_blocked_from INTEGER NOT NULL DEFAULT 0;
UPDATE accounts SET play_blocked_from = CAST(strftime('%s', 'now') AS INTEGER)
    WHERE play_blocked_until > CAST(strftime('%s', 'now') AS INTEGER);
CREATE TABLE play_results (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    played_at INTEGER NOT NULL,
    net INTEGER NOT NULL
);
CREATE INDEX play_results_by_account ON play_results(account_id, played_at);
ALTER TABLE mail ADD COLUMN expires_at INTEGER NOT NULL DEFAULT 0;
CREATE INDEX mail_by_recipient ON mail(recipient, sent_at);
)sql";

// The lobby services: attendance is counted from its own table (the account columns were never
// written), the hand history keeps each hand once for every account dealt into it, reward
// deliveries are keyed so that none is paid twice, and a reward's mail says what it paid.
constexpr const char* migration_4 = R"sql(
ALTER TABLE accounts DROP COLUMN attendance;
ALTER TABLE accounts DROP COLUMN attendance_count;
DROP TABLE hand_logs;
CREATE TABLE hands (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    played_at INTEGER NOT NULL,
    record TEXT NOT NULL
);
CREATE TABLE hand_logs (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    hand_id INTEGER NOT NULL REFERENCES hands(id) ON DELETE CASCADE,
    PRIMARY KEY (account_id, hand_id)
);
CREATE INDEX hand_logs_by_hand ON hand_logs(hand_id);
CREATE TABLE reward_deliveries (
    delivery_key TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL,
    amount INTEGER NOT NULL CHECK (amount > 0),
    mail_id INTEGER NOT NULL,
    delivered_at INTEGER NOT NULL
);
CREATE INDEX news_by_time ON news(posted_at, id);
)sql";

constexpr const char* all_migrations[] = {migration_1, migration_2, migration_3, migration_4};

} // namespace

std::span<const char* const> schema_migrations() {
    return all_migrations;
}

} // namespace holdem::server
