#pragma once

// The server's storage behind one small interface, so another database can replace SQLite.
// Every operation that moves money is one transaction.

#include "server/store/account.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::server {

struct TableStack {
    AccountId account = 0;
    std::string room_id;
    std::int64_t stack = 0;
};

enum class MoneyMove { Done, NotEnoughMoney, Failed };

class Store {
public:
    virtual ~Store() = default;

    virtual std::optional<Account> find_account(AccountId id) = 0;
    virtual std::optional<Account> find_account_by_email(std::string_view email) = 0;
    virtual std::optional<Account> find_account_by_player_name(std::string_view player_name) = 0;
    virtual std::optional<AccountId> create_account(const NewAccount& account) = 0;
    virtual bool delete_account(AccountId id) = 0;

    // Sign-in bookkeeping: raises the login count and returns it.
    virtual int record_successful_login(AccountId id) = 0;

    virtual bool set_locked(AccountId id, bool locked) = 0;
    virtual bool set_verification_required(AccountId id, bool required) = 0;
    virtual bool set_play_blocked_until(AccountId id, std::int64_t unix_seconds) = 0;
    virtual bool set_player_name(AccountId id, std::string_view player_name) = 0;

    // Money between an account and a table. `take_to_table` moves `amount` from the account
    // into its journalled stack at that table (a rebuy adds to it); `journal_stack` records
    // the committed stack as it changes; `return_from_table` pays the given stack back and
    // ends the journal entry.
    virtual MoneyMove take_to_table(AccountId id, std::string_view room_id, std::int64_t amount) = 0;
    virtual bool journal_stack(AccountId id, std::string_view room_id, std::int64_t stack) = 0;
    virtual bool return_from_table(AccountId id, std::string_view room_id, std::int64_t stack) = 0;
    virtual std::vector<TableStack> table_stacks() = 0;
    // After a crash or an unclean stop: pays every journalled stack back. Returns how many.
    virtual int recover_table_stacks() = 0;

    virtual bool record_result(AccountId id, bool won, double experience) = 0;
};

// SQLite (WAL) at `path`; ":memory:" for tests. Runs the schema migrations. Null on failure.
std::unique_ptr<Store> open_sqlite_store(const std::string& path);

// The schema version the migrations bring a database to.
int store_schema_version();

} // namespace holdem::server
