#pragma once

// The server's storage behind one small interface, so another database can replace SQLite.
// Every operation that moves money is one transaction.

#include "server/store/account.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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

// Attendance days are the server's calendar days, "YYYY-MM-DD".
struct AttendanceDays {
    bool claimed_today = false;
    int claimed_before = 0; // days claimed before today, ever
};

enum class ClaimOutcome { Claimed, AlreadyClaimed, Failed };

struct AttendanceClaim {
    ClaimOutcome outcome = ClaimOutcome::Failed;
    std::int64_t reward = 0; // credited when claimed
};

// One notice of the news panel.
struct Notice {
    std::int64_t id = 0;
    std::string title;
    std::string body;           // paragraph and span tags
    std::int64_t posted_at = 0; // unix seconds
};

// A reward paid to an account with the operator's mail that tells of it. `key` names the
// delivery: a key delivered once is never paid again.
struct RewardDelivery {
    std::string key;
    std::int64_t amount = 0;
    Mail mail; // its recipient is the account paid
};

enum class RewardOutcome { Delivered, AlreadyDelivered, Failed };

// One recorded hand: its record is the table's, read back as written.
struct StoredHand {
    std::int64_t id = 0;
    std::int64_t played_at = 0; // unix seconds
    std::string record;
};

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
    virtual bool set_play_block(AccountId id, const PlayBlock& block) = 0;
    virtual bool set_player_name(AccountId id, std::string_view player_name) = 0;

    // Money between an account and a table. `take_to_table` moves `amount` from the account
    // into its journalled stack at that table (a rebuy adds to it); `journal_stack` records
    // the committed stack as it changes; `return_from_table` pays the given stack back and
    // ends the journal entry. A player who leaves a hand still running leaves
    // `committed_to_hand` in it: that stays journalled as the account's hand commitment at the
    // table until `settle_hand` (the hand ended) or `return_hand_commitments` (it never will).
    virtual MoneyMove take_to_table(AccountId id, std::string_view room_id, std::int64_t amount) = 0;
    // A seat that brings no chips yet (booked until its rebuy): an empty journal entry at the
    // table, which the rebuy adds to and the leave ends. An entry already there stays as it is.
    virtual bool open_table_stack(AccountId id, std::string_view room_id) = 0;
    virtual bool journal_stack(AccountId id, std::string_view room_id, std::int64_t stack) = 0;
    virtual bool return_from_table(AccountId id, std::string_view room_id, std::int64_t stack,
                                   std::int64_t committed_to_hand = 0) = 0;
    virtual std::vector<TableStack> table_stacks() = 0;
    // A hand at the table ended: every seat's new stack and the end of the leavers' commitments,
    // in one transaction.
    virtual bool settle_hand(std::string_view room_id,
                             const std::vector<std::pair<AccountId, std::int64_t>>& stacks) = 0;
    // The table's hand is void: the leavers' commitments go back to their accounts.
    virtual bool return_hand_commitments(std::string_view room_id) = 0;
    virtual std::vector<TableStack> hand_commitments() = 0;
    // After a crash or an unclean stop: pays every journalled stack and hand commitment back.
    // Returns how many entries.
    virtual int recover_table_stacks() = 0;

    virtual bool record_result(AccountId id, bool won, double experience) = 0;

    // Mail: `add_mail` ignores `id` and `read` and returns the new number; `mail_box` lists the
    // account's mail that has not expired at `unix_seconds`, newest first.
    virtual std::optional<std::int64_t> add_mail(const Mail& mail) = 0;
    virtual std::vector<Mail> mail_box(AccountId id, std::int64_t unix_seconds) = 0;
    // Only the recipient's own mail changes: false when `mail_id` is not in its box.
    virtual bool mark_mail_read(AccountId recipient, std::int64_t mail_id) = 0;
    // Deletes those of `mail_ids` that are in the recipient's box; how many, nullopt on failure.
    virtual std::optional<int> delete_mail(AccountId recipient, std::span<const std::int64_t> mail_ids) = 0;

    // In one transaction: the delivery key recorded, the amount credited and the mail put in the
    // box. A key recorded before pays nothing and stores nothing.
    virtual RewardOutcome deliver_reward(const RewardDelivery& delivery) = 0;

    virtual AttendanceDays attendance(AccountId id, std::string_view today) = 0;
    // In one transaction: today recorded as claimed and the reward of its cell credited, the cell
    // being the days claimed before today modulo the size of `rewards`. A day claimed before,
    // however the claims race, pays nothing.
    virtual AttendanceClaim claim_attendance(AccountId id, std::string_view today,
                                             std::span<const std::int64_t> rewards) = 0;

    // The news, newest first (by time, then by number), at most `limit`.
    virtual std::optional<std::int64_t> add_notice(const Notice& notice) = 0;
    virtual bool remove_notice(std::int64_t id) = 0;
    virtual std::vector<Notice> notices(std::size_t limit) = 0;

    // A hand kept for every account in `accounts` (accounts the store does not hold are left out),
    // each of which keeps only its newest `kept_per_account`; returns the hand's number, nullopt when
    // no account keeps it or the store failed.
    virtual std::optional<std::int64_t> record_hand(std::int64_t played_at, std::string_view record,
                                                    std::span<const AccountId> accounts,
                                                    std::size_t kept_per_account) = 0;
    // The account's hands, newest first, at most `limit`.
    virtual std::vector<StoredHand> hand_log(AccountId id, std::size_t limit) = 0;

    // A hand's net result for the playing limit, kept with the account's earlier ones; those at
    // or before `counted_after` are forgotten. The net of the rest, this one included.
    virtual std::optional<std::int64_t> record_play_result(AccountId id, std::int64_t played_at,
                                                           std::int64_t net, std::int64_t counted_after) = 0;
};

// SQLite (WAL) at `path`; ":memory:" for tests. Runs the schema migrations. Null on failure.
std::unique_ptr<Store> open_sqlite_store(const std::string& path);

// The schema version the migrations bring a database to.
int store_schema_version();

} // namespace holdem::server
