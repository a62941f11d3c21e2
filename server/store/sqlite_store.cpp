/*
 * Keeps accounts, table chips, mail, rewards, attendance, news and hand history in a SQLite
 * database behind the Store interface. open_sqlite_store opens the file and brings the schema up
 * to date before handing the store out. Chips move from an account's money to a table stack and
 * back; what a leaver has in the running hand waits in hand_commitments until the hand is settled
 * or the chips are returned. Operations made of several writes run in a Transaction, which rolls
 * back on an early return, so that they apply whole or not at all.
 */
#include "common/log.h"
#include "server/store/migrations.h"
#include "server/store/sqlite.h"
#include "server/store/store.h"
#include "server/util/secure_random.h"

#include <string>

namespace holdem::server {

namespace {

// read_account reads these by position, so the order here and the indexes there must change
// together: `id` is 0, `money` 9, `play_blocked_until` 23.
constexpr const char* account_columns =
    "id, email, password_hash, unique_id, real_name, player_name, character, level, experience, money, cash, "
    "boll, "
    "goods_point, wins, losses, country, limit_money, limit_time, possession, login_count, "
    "locked, verification_required, play_blocked_from, play_blocked_until";

Account read_account(const Statement& row) {
    Account account;
    account.id = row.column_int(0);
    account.email = row.column_text(1);
    account.password_hash = row.column_text(2);
    account.unique_id = row.column_text(3);
    account.real_name = row.column_text(4);
    account.player_name = row.column_text(5);
    account.character = static_cast<int>(row.column_int(6));
    account.level = static_cast<int>(row.column_int(7));
    account.experience = row.column_double(8);
    account.money = row.column_int(9);
    account.cash = static_cast<int>(row.column_int(10));
    account.boll = static_cast<int>(row.column_int(11));
    account.goods_point = static_cast<int>(row.column_int(12));
    account.wins = static_cast<int>(row.column_int(13));
    account.losses = static_cast<int>(row.column_int(14));
    account.country = row.column_text(15);
    account.limit_money = row.column_text(16);
    account.limit_time = row.column_text(17);
    account.possession = row.column_text(18);
    account.login_count = static_cast<int>(row.column_int(19));
    account.locked = row.column_int(20) != 0;
    account.verification_required = row.column_int(21) != 0;
    account.play_block = {row.column_int(22), row.column_int(23)};
    return account;
}

class SqliteStore final : public Store {
public:
    explicit SqliteStore(Database db) : m_db(std::move(db)) {}

    // Brings the schema from the stored version to the newest, one transaction per step. At
    // version 2 with four steps it runs steps[2] and steps[3] and stores 3, then 4. A failing step
    // is rolled back while earlier ones stay, so the next start resumes there.
    bool migrate() {
        std::size_t version = 0;
        {
            // Finished before the migrations run: a statement still open would lock the tables they drop.
            auto version_query = m_db.prepare("PRAGMA user_version;");
            if (version_query.step() != Statement::Step::Row)
                return false;
            version = static_cast<std::size_t>(version_query.column_int(0));
        }
        auto steps = schema_migrations();
        if (version > steps.size()) {
            log_error("store: the database is newer than this server (schema " + std::to_string(version) +
                      ")");
            return false;
        }
        for (std::size_t next = version; next < steps.size(); ++next) {
            Transaction transaction(m_db);
            if (!m_db.execute_fixed(steps[next]))
                return false;
            // The version is a number we produce ourselves, never outside input.
            auto set_version = "PRAGMA user_version = " + std::to_string(next + 1) + ";";
            // The version is written inside the step's transaction, so a crash cannot leave a step
            // applied but not counted.
            if (!m_db.execute_fixed(set_version.c_str()) || !transaction.commit())
                return false;
            log_info("store: schema migrated to version " + std::to_string(next + 1));
        }
        return true;
    }

    std::optional<Account> find_account(AccountId id) override {
        return find_one(std::string("SELECT ") + account_columns + " FROM accounts WHERE id = ?1", id);
    }

    std::optional<Account> find_account_by_email(std::string_view email) override {
        return find_one(std::string("SELECT ") + account_columns +
                            " FROM accounts WHERE email = ?1 COLLATE NOCASE",
                        email);
    }

    std::optional<Account> find_account_by_player_name(std::string_view player_name) override {
        // Accounts that have not chosen a nickname hold an empty one, so an empty search could
        // match one of them.
        if (player_name.empty())
            return std::nullopt;
        return find_one(std::string("SELECT ") + account_columns + " FROM accounts WHERE player_name = ?1",
                        player_name);
    }

    // Columns not listed take their schema defaults, such as level 1 and login_count 0. An e-mail
    // already stored breaks the UNIQUE constraint and gives nullopt.
    std::optional<AccountId> create_account(const NewAccount& account) override {
        auto insert =
            m_db.prepare("INSERT INTO accounts (email, password_hash, unique_id, real_name, player_name, "
                         "character, money, cash, country) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        insert.bind(1, account.email)
            .bind(2, account.password_hash)
            .bind(3, random_hex(16))
            .bind(4, account.real_name)
            .bind(5, account.player_name)
            .bind(6, std::int64_t{account.character})
            .bind(7, account.money)
            .bind(8, std::int64_t{account.cash})
            .bind(9, account.country);
        if (!insert.run())
            return std::nullopt;
        return m_db.last_insert_id();
    }

    // Foreign keys cascade: the account's table stacks, commitments, mail, attendance and play
    // results go with it. reward_deliveries has no such reference, so its keys stay spent.
    bool delete_account(AccountId id) override {
        auto remove = m_db.prepare("DELETE FROM accounts WHERE id = ?1");
        remove.bind(1, id);
        return remove.run() && m_db.changes() == 1;
    }

    int record_successful_login(AccountId id) override {
        return update_and_read("UPDATE accounts SET login_count = login_count + 1 WHERE id = ?1",
                               "SELECT login_count FROM accounts WHERE id = ?1", id);
    }

    bool set_locked(AccountId id, bool locked) override {
        auto update = m_db.prepare("UPDATE accounts SET locked = ?2 WHERE id = ?1");
        update.bind(1, id).bind(2, std::int64_t{locked ? 1 : 0});
        // SQLite counts matched rows, even where the value stays the same, so false means a failed
        // statement or an unknown account. changes() speaks of the last write only and must be
        // read before another one runs.
        return update.run() && m_db.changes() == 1;
    }

    bool set_verification_required(AccountId id, bool required) override {
        auto update = m_db.prepare("UPDATE accounts SET verification_required = ?2 WHERE id = ?1");
        update.bind(1, id).bind(2, std::int64_t{required ? 1 : 0});
        return update.run() && m_db.changes() == 1;
    }

    // Both ends are replaced together. An `until` of 0 lifts the block, since PlayBlock::stands_at
    // asks whether now is before `until`.
    bool set_play_block(AccountId id, const PlayBlock& block) override {
        auto update =
            m_db.prepare("UPDATE accounts SET play_blocked_from = ?2, play_blocked_until = ?3 WHERE id = ?1");
        update.bind(1, id).bind(2, block.from).bind(3, block.until);
        return update.run() && m_db.changes() == 1;
    }

    bool set_player_name(AccountId id, std::string_view player_name) override {
        auto update = m_db.prepare("UPDATE accounts SET player_name = ?2 WHERE id = ?1");
        update.bind(1, id).bind(2, player_name);
        return update.run() && m_db.changes() == 1;
    }

    // Moves chips from the account's money to its stack in the room. With 500 in the account,
    // taking 300 leaves 200 and adds 300 to the stack; buying in again tops up the same row.
    MoneyMove take_to_table(AccountId id, std::string_view room_id, std::int64_t amount) override {
        if (amount <= 0)
            return MoneyMove::Failed;
        Transaction transaction(m_db);
        auto debit = m_db.prepare("UPDATE accounts SET money = money - ?2 WHERE id = ?1 AND money >= ?2");
        debit.bind(1, id).bind(2, amount);
        if (!debit.run())
            return MoneyMove::Failed;
        // The balance check is part of the UPDATE, so a short balance changes no row. An unknown
        // account also ends as NotEnoughMoney.
        if (m_db.changes() != 1)
            return MoneyMove::NotEnoughMoney;
        auto stack =
            m_db.prepare("INSERT INTO table_stacks (account_id, room_id, stack) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (account_id, room_id) DO UPDATE SET stack = stack + excluded.stack");
        stack.bind(1, id).bind(2, room_id).bind(3, amount);
        if (!stack.run() || !transaction.commit())
            return MoneyMove::Failed;
        return MoneyMove::Done;
    }

    // Gives a seat a row of 0 chips, or leaves the stack that is there untouched. journal_stack,
    // settle_hand and return_from_table need that row and do not create it.
    bool open_table_stack(AccountId id, std::string_view room_id) override {
        auto open = m_db.prepare("INSERT INTO table_stacks (account_id, room_id, stack) VALUES (?1, ?2, 0) "
                                 "ON CONFLICT (account_id, room_id) DO NOTHING");
        open.bind(1, id).bind(2, room_id);
        return open.run();
    }

    bool journal_stack(AccountId id, std::string_view room_id, std::int64_t stack) override {
        if (stack < 0)
            return false;
        auto update =
            m_db.prepare("UPDATE table_stacks SET stack = ?3 WHERE account_id = ?1 AND room_id = ?2");
        update.bind(1, id).bind(2, room_id).bind(3, stack);
        return update.run() && m_db.changes() == 1;
    }

    // Ends a seat: the stack goes back to the account's money and what was put into the running
    // hand is set aside. With a stack of 700 and 50 committed, money rises by 700 and 50 goes to
    // hand_commitments, to be dropped by settle_hand or paid back by return_hand_commitments.
    bool return_from_table(AccountId id, std::string_view room_id, std::int64_t stack,
                           std::int64_t committed_to_hand) override {
        if (stack < 0 || committed_to_hand < 0)
            return false;
        Transaction transaction(m_db);
        // Deleting the row first makes a second return of the same seat fail instead of paying
        // twice.
        auto remove = m_db.prepare("DELETE FROM table_stacks WHERE account_id = ?1 AND room_id = ?2");
        remove.bind(1, id).bind(2, room_id);
        if (!remove.run())
            return false;
        if (m_db.changes() != 1) {
            // Nothing was journalled for this seat, so nothing may be paid out for it.
            log_error("store: no table stack to return for account " + std::to_string(id));
            return false;
        }
        auto credit = m_db.prepare("UPDATE accounts SET money = money + ?2 WHERE id = ?1");
        credit.bind(1, id).bind(2, stack);
        if (!credit.run() || m_db.changes() != 1)
            return false;
        if (committed_to_hand > 0) {
            // An earlier commitment of this account in this room may still be open, so the amounts
            // add up.
            auto commitment = m_db.prepare(
                "INSERT INTO hand_commitments (account_id, room_id, amount) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (account_id, room_id) DO UPDATE SET amount = amount + excluded.amount");
            commitment.bind(1, id).bind(2, room_id).bind(3, committed_to_hand);
            if (!commitment.run())
                return false;
        }
        return transaction.commit();
    }

    std::vector<TableStack> table_stacks() override {
        return read_stacks(
            "SELECT account_id, room_id, stack FROM table_stacks ORDER BY account_id, room_id");
    }

    // Writes the stacks after a hand and clears the room's commitments without refunding them. One
    // transaction covers both: after a crash there are either the old stacks with the commitments
    // or the new stacks without them. A seat without a row undoes the whole call.
    bool settle_hand(std::string_view room_id,
                     const std::vector<std::pair<AccountId, std::int64_t>>& stacks) override {
        Transaction transaction(m_db);
        for (const auto& [id, stack] : stacks) {
            if (stack < 0)
                return false;
            auto update =
                m_db.prepare("UPDATE table_stacks SET stack = ?3 WHERE account_id = ?1 AND room_id = ?2");
            update.bind(1, id).bind(2, room_id).bind(3, stack);
            if (!update.run() || m_db.changes() != 1)
                return false;
        }
        auto settled = m_db.prepare("DELETE FROM hand_commitments WHERE room_id = ?1");
        settled.bind(1, room_id);
        return settled.run() && transaction.commit();
    }

    // Pays back the room's commitments, where settle_hand drops them. A room that has none is a
    // success.
    bool return_hand_commitments(std::string_view room_id) override {
        Transaction transaction(m_db);
        // The WHERE clause is needed: for an account without a commitment the subselect is NULL,
        // and money cannot be NULL. The primary key allows one row per account and room, so the
        // subselect has one value. The credit reads the rows and so must come before their
        // deletion.
        auto credit = m_db.prepare(
            "UPDATE accounts SET money = money + (SELECT amount FROM hand_commitments WHERE account_id = "
            "accounts.id AND room_id = ?1) WHERE id IN (SELECT account_id FROM hand_commitments WHERE "
            "room_id = ?1)");
        credit.bind(1, room_id);
        if (!credit.run())
            return false;
        auto remove = m_db.prepare("DELETE FROM hand_commitments WHERE room_id = ?1");
        remove.bind(1, room_id);
        return remove.run() && transaction.commit();
    }

    std::vector<TableStack> hand_commitments() override {
        return read_stacks(
            "SELECT account_id, room_id, amount FROM hand_commitments ORDER BY account_id, room_id");
    }

    // Returns the chips of every table stack and commitment to their accounts and empties both
    // tables. An account with stacks of 300 and 200 and a commitment of 50 gets 550, and the
    // result counts 3 rows, not 1 account. Seats still in play would lose their rows, so it
    // belongs before play starts. 0 means nothing to recover or a failure.
    int recover_table_stacks() override {
        Transaction transaction(m_db);
        auto count_query = m_db.prepare(
            "SELECT (SELECT COUNT(*) FROM table_stacks) + (SELECT COUNT(*) FROM hand_commitments)");
        if (count_query.step() != Statement::Step::Row)
            return 0;
        auto count = static_cast<int>(count_query.column_int(0));
        if (count == 0)
            return 0;
        // SUM over no rows is NULL, hence COALESCE for an account found in just one of the two
        // tables.
        if (!m_db.execute_fixed(
                "UPDATE accounts SET money = money + (SELECT COALESCE(SUM(stack), 0) FROM "
                "table_stacks WHERE account_id = accounts.id) + (SELECT COALESCE(SUM(amount), 0) FROM "
                "hand_commitments WHERE account_id = accounts.id) WHERE id IN (SELECT account_id FROM "
                "table_stacks UNION SELECT account_id FROM hand_commitments);") ||
            !m_db.execute_fixed("DELETE FROM table_stacks;") ||
            !m_db.execute_fixed("DELETE FROM hand_commitments;") || !transaction.commit())
            return 0;
        return count;
    }

    bool record_result(AccountId id, bool won, double experience) override {
        auto update = m_db.prepare("UPDATE accounts SET wins = wins + ?2, losses = losses + ?3, experience = "
                                   "experience + ?4 WHERE id = ?1");
        update.bind(1, id)
            .bind(2, std::int64_t{won ? 1 : 0})
            .bind(3, std::int64_t{won ? 0 : 1})
            .bind(4, experience);
        return update.run() && m_db.changes() == 1;
    }

    std::optional<std::int64_t> add_mail(const Mail& mail) override { return insert_mail(mail); }

    // Newest first, with the id deciding between mails of the same second. A mail is hidden from
    // the second its expiry is reached, but its row stays. The column's default of 0 counts as
    // expired.
    std::vector<Mail> mail_box(AccountId id, std::int64_t unix_seconds) override {
        std::vector<Mail> box;
        auto query =
            m_db.prepare("SELECT id, sender_name, subject, body, sent_at, expires_at, read FROM mail "
                         "WHERE recipient = ?1 AND expires_at > ?2 ORDER BY sent_at DESC, id DESC");
        query.bind(1, id).bind(2, unix_seconds);
        while (query.step() == Statement::Step::Row)
            box.push_back({query.column_int(0), id, query.column_text(1), query.column_text(2),
                           query.column_text(3), query.column_int(4), query.column_int(5),
                           query.column_int(6) != 0});
        return box;
    }

    // The recipient in the WHERE clause keeps one account from marking another's mail. A mail
    // already read still gives true.
    bool mark_mail_read(AccountId recipient, std::int64_t mail_id) override {
        auto update = m_db.prepare("UPDATE mail SET read = 1 WHERE id = ?1 AND recipient = ?2");
        update.bind(1, mail_id).bind(2, recipient);
        return update.run() && m_db.changes() == 1;
    }

    // Counts the mails really deleted. Ids that are unknown, repeated or in another's box add 0
    // without failing: for {5, 5, 9}, with 9 someone else's, the result is 1. A failed statement
    // undoes the earlier deletions.
    std::optional<int> delete_mail(AccountId recipient, std::span<const std::int64_t> mail_ids) override {
        Transaction transaction(m_db);
        int deleted = 0;
        for (std::int64_t mail_id : mail_ids) {
            auto remove = m_db.prepare("DELETE FROM mail WHERE id = ?1 AND recipient = ?2");
            remove.bind(1, mail_id).bind(2, recipient);
            if (!remove.run())
                return std::nullopt;
            deleted += m_db.changes();
        }
        if (!transaction.commit())
            return std::nullopt;
        return deleted;
    }

    // Pays a reward once per delivery key. Money, mail and the key's record are committed
    // together, so a refused credit or a failed insert leaves the key unused and the same delivery
    // can be tried again. The mail is stored before the record, which needs its id.
    RewardOutcome deliver_reward(const RewardDelivery& delivery) override {
        if (delivery.amount <= 0)
            return RewardOutcome::Failed;
        Transaction transaction(m_db);
        auto seen = m_db.prepare("SELECT 1 FROM reward_deliveries WHERE delivery_key = ?1");
        seen.bind(1, delivery.key);
        if (seen.step() == Statement::Step::Row)
            return RewardOutcome::AlreadyDelivered;
        if (!credit(delivery.mail.recipient, delivery.amount))
            return RewardOutcome::Failed;
        const auto mail_id = insert_mail(delivery.mail);
        if (!mail_id)
            return RewardOutcome::Failed;
        auto record =
            m_db.prepare("INSERT INTO reward_deliveries (delivery_key, account_id, amount, mail_id, "
                         "delivered_at) VALUES (?1, ?2, ?3, ?4, ?5)");
        record.bind(1, delivery.key)
            .bind(2, delivery.mail.recipient)
            .bind(3, delivery.amount)
            .bind(4, *mail_id)
            .bind(5, delivery.mail.sent_at);
        if (!record.run() || !transaction.commit())
            return RewardOutcome::Failed;
        return RewardOutcome::Delivered;
    }

    // `day < ?2` compares text, so days must be written in a form that sorts by date, such as
    // year-month-day with leading zeros.
    AttendanceDays attendance(AccountId id, std::string_view today) override {
        auto query = m_db.prepare("SELECT COUNT(*) FILTER (WHERE day < ?2), COUNT(*) FILTER (WHERE day = ?2) "
                                  "FROM attendance WHERE account_id = ?1");
        query.bind(1, id).bind(2, today);
        if (query.step() != Statement::Step::Row)
            return {};
        return {query.column_int(1) > 0, static_cast<int>(query.column_int(0))};
    }

    // Records today and pays the reward for the count of earlier days, starting over when the list
    // ends: with 7 rewards and 9 days claimed before, 9 % 7 = 2 picks the third. Missed days do
    // not reset the count.
    AttendanceClaim claim_attendance(AccountId id, std::string_view today,
                                     std::span<const std::int64_t> rewards) override {
        if (rewards.empty())
            return {};
        Transaction transaction(m_db);
        // Read inside the transaction, so two claims for one day cannot both find it free.
        const AttendanceDays days = attendance(id, today);
        if (days.claimed_today)
            return {ClaimOutcome::AlreadyClaimed, 0};
        auto record = m_db.prepare("INSERT INTO attendance (account_id, day) VALUES (?1, ?2)");
        record.bind(1, id).bind(2, today);
        const std::int64_t reward = rewards[static_cast<std::size_t>(days.claimed_before) % rewards.size()];
        // A reward of 0 still uses up the day. A refused credit undoes the day's record, so the
        // day stays open.
        if (!record.run() || (reward > 0 && !credit(id, reward)) || !transaction.commit())
            return {};
        return {ClaimOutcome::Claimed, reward};
    }

    std::optional<std::int64_t> add_notice(const Notice& notice) override {
        auto insert = m_db.prepare("INSERT INTO news (title, body, posted_at) VALUES (?1, ?2, ?3)");
        insert.bind(1, notice.title).bind(2, notice.body).bind(3, notice.posted_at);
        if (!insert.run())
            return std::nullopt;
        return m_db.last_insert_id();
    }

    bool remove_notice(std::int64_t id) override {
        auto remove = m_db.prepare("DELETE FROM news WHERE id = ?1");
        remove.bind(1, id);
        return remove.run() && m_db.changes() == 1;
    }

    std::vector<Notice> notices(std::size_t limit) override {
        std::vector<Notice> news;
        auto query = m_db.prepare(
            "SELECT id, title, body, posted_at FROM news ORDER BY posted_at DESC, id DESC LIMIT ?1");
        query.bind(1, static_cast<std::int64_t>(limit));
        while (query.step() == Statement::Step::Row)
            news.push_back(
                {query.column_int(0), query.column_text(1), query.column_text(2), query.column_int(3)});
        return news;
    }

    // Stores a hand once, links it to each account and trims each account's history to its newest
    // `kept_per_account` hands. Gives nullopt, storing nothing, when none of the accounts exists.
    std::optional<std::int64_t> record_hand(std::int64_t played_at, std::string_view record,
                                            std::span<const AccountId> accounts,
                                            std::size_t kept_per_account) override {
        Transaction transaction(m_db);
        auto insert = m_db.prepare("INSERT INTO hands (played_at, record) VALUES (?1, ?2)");
        insert.bind(1, played_at).bind(2, record);
        if (!insert.run())
            return std::nullopt;
        const std::int64_t hand_id = m_db.last_insert_id();
        const auto kept = static_cast<std::int64_t>(kept_per_account);
        int keepers = 0;
        for (AccountId account : accounts) {
            // Selecting the id from accounts makes a deleted account add no row; a plain INSERT
            // would break the foreign key, which OR IGNORE does not cover. OR IGNORE passes over
            // an account listed twice.
            auto link = m_db.prepare("INSERT OR IGNORE INTO hand_logs (account_id, hand_id) SELECT id, ?2 "
                                     "FROM accounts WHERE id = ?1");
            link.bind(1, account).bind(2, hand_id);
            if (!link.run())
                return std::nullopt;
            keepers += m_db.changes();
            std::vector<std::int64_t> forgotten;
            // LIMIT -1 means no limit, so this gives the hands beyond the newest `kept`: with 2
            // kept and hands 9, 8 and 5, it gives 5. The ids are gathered first because
            // forget_hand deletes from the table being read.
            auto older =
                m_db.prepare("SELECT hand_id FROM hand_logs WHERE account_id = ?1 ORDER BY hand_id DESC "
                             "LIMIT -1 OFFSET ?2");
            older.bind(1, account).bind(2, kept);
            while (older.step() == Statement::Step::Row)
                forgotten.push_back(older.column_int(0));
            for (std::int64_t old_hand : forgotten)
                if (!forget_hand(account, old_hand))
                    return std::nullopt;
        }
        // A hand without keepers could never be listed or trimmed, so the insert is rolled back.
        if (keepers == 0 || !transaction.commit())
            return std::nullopt;
        return hand_id;
    }

    std::vector<StoredHand> hand_log(AccountId id, std::size_t limit) override {
        std::vector<StoredHand> hands;
        auto query =
            m_db.prepare("SELECT hands.id, hands.played_at, hands.record FROM hand_logs JOIN hands ON "
                         "hands.id = hand_logs.hand_id WHERE hand_logs.account_id = ?1 ORDER BY "
                         "hands.id DESC LIMIT ?2");
        query.bind(1, id).bind(2, static_cast<std::int64_t>(limit));
        while (query.step() == Statement::Step::Row)
            hands.push_back({query.column_int(0), query.column_int(1), query.column_text(2)});
        return hands;
    }

    // Adds a result, drops those at or before `counted_after` and returns the sum of the rest.
    // With `counted_after` 1000, a row played at 1000 goes and one at 1001 counts; results of -200
    // and 50 give -150. A new result that is itself too old is dropped as well.
    std::optional<std::int64_t> record_play_result(AccountId id, std::int64_t played_at, std::int64_t net,
                                                   std::int64_t counted_after) override {
        Transaction transaction(m_db);
        auto insert =
            m_db.prepare("INSERT INTO play_results (account_id, played_at, net) VALUES (?1, ?2, ?3)");
        insert.bind(1, id).bind(2, played_at).bind(3, net);
        auto forget = m_db.prepare("DELETE FROM play_results WHERE account_id = ?1 AND played_at <= ?2");
        forget.bind(1, id).bind(2, counted_after);
        if (!insert.run() || !forget.run())
            return std::nullopt;
        auto sum = m_db.prepare("SELECT COALESCE(SUM(net), 0) FROM play_results WHERE account_id = ?1");
        sum.bind(1, id);
        if (sum.step() != Statement::Step::Row)
            return std::nullopt;
        const std::int64_t total = sum.column_int(0);
        if (!transaction.commit())
            return std::nullopt;
        return total;
    }

private:
    // Opens no transaction of its own, so that deliver_reward can call it within its transaction.
    std::optional<std::int64_t> insert_mail(const Mail& mail) {
        auto insert =
            m_db.prepare("INSERT INTO mail (recipient, sender_name, subject, body, sent_at, expires_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        insert.bind(1, mail.recipient)
            .bind(2, mail.sender_name)
            .bind(3, mail.subject)
            .bind(4, mail.body)
            .bind(5, mail.sent_at)
            .bind(6, mail.expires_at);
        if (!insert.run())
            return std::nullopt;
        return m_db.last_insert_id();
    }

    // The account no longer keeps the hand; a hand nobody keeps goes.
    bool forget_hand(AccountId account, std::int64_t hand_id) {
        auto unlink = m_db.prepare("DELETE FROM hand_logs WHERE account_id = ?1 AND hand_id = ?2");
        unlink.bind(1, account).bind(2, hand_id);
        auto unkept = m_db.prepare(
            "DELETE FROM hands WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM hand_logs WHERE hand_id = ?1)");
        unkept.bind(1, hand_id);
        // The link has to go first, or the hand would still count as kept; `&&` runs them in this
        // order.
        return unlink.run() && unkept.run();
    }

    // Money into an account, refused where it would pass the largest amount a balance holds.
    bool credit(AccountId id, std::int64_t amount) {
        // The amount is subtracted from the limit because adding it to the balance could itself
        // overflow. With an amount of 100 the highest accepted balance is 9223372036854775707. The
        // amount must not be negative; both callers pass only positive ones.
        auto update = m_db.prepare(
            "UPDATE accounts SET money = money + ?2 WHERE id = ?1 AND money <= 9223372036854775807 - ?2");
        update.bind(1, id).bind(2, amount);
        return update.run() && m_db.changes() == 1;
    }

    std::vector<TableStack> read_stacks(const char* sql) {
        std::vector<TableStack> stacks;
        auto query = m_db.prepare(sql);
        while (query.step() == Statement::Step::Row)
            stacks.push_back({query.column_int(0), query.column_text(1), query.column_int(2)});
        return stacks;
    }

    // `Key` picks the bind overload: an integer id or a text. Only the first row is read, and a
    // failed query looks the same as no match.
    template <class Key>
    std::optional<Account> find_one(const std::string& sql, Key key) {
        auto query = m_db.prepare(sql);
        query.bind(1, key);
        if (query.step() != Statement::Step::Row)
            return std::nullopt;
        return read_account(query);
    }

    // A failure or an unknown account gives 0.
    int update_and_read(const char* update_sql, const char* read_sql, AccountId id) {
        auto update = m_db.prepare(update_sql);
        update.bind(1, id);
        if (!update.run())
            return 0;
        auto query = m_db.prepare(read_sql);
        query.bind(1, id);
        if (query.step() != Statement::Step::Row)
            return 0;
        return static_cast<int>(query.column_int(0));
    }

    Database m_db;
};

} // namespace

// Nobody gets a store whose schema is not current: a failed open or migration gives null, and the
// connection closes with the store.
std::unique_ptr<Store> open_sqlite_store(const std::string& path) {
    auto db = Database::open(path);
    if (!db)
        return nullptr;
    auto store = std::make_unique<SqliteStore>(std::move(*db));
    if (!store->migrate())
        return nullptr;
    return store;
}

// Equals the version migrate() leaves behind: 4 with the four steps in the list.
int store_schema_version() {
    return static_cast<int>(schema_migrations().size());
}

} // namespace holdem::server
