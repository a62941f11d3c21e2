// Rewards: money, the mail that tells of it and the delivery key in one transaction, so that a key
// pays once however often or however concurrently it comes.

#include "server/lobby/rewards.h"
#include "tests/server/lobby_test_kit.h"

#include <thread>

namespace holdem::server::testing {
namespace {

namespace path = protocol::path;

class Rewards : public LobbyWeb {
protected:
    // The starting balance of 1000 is the base of the sums checked below.
    DemoAccount winner = logic.signed_in("Winner", 1000);
};

TEST_F(Rewards, AKeyPaysOnceAndItsMailMovesNoMoney) {
    // The player must be bound before the reward is paid, or there would be no connection on which
    // to see the pushed events.
    const auto connection = logic.bind(winner);
    EXPECT_EQ(
        logic.admin.execute("reward " + winner.email + " cup-7-first 50000 First place | Well played").text,
        "reward delivered");
    // 1000 at the start and 50000 paid.
    EXPECT_EQ(logic.money_of(winner), 51000);
    const auto told = logic.outbox.take(connection);
    // The mail alert comes first and the reward event second; taking them also empties the outbox
    // for the later check.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].event, "SendMessage");
    EXPECT_EQ(told[0].payload, (Json{{"Name", "Operator"}}));
    EXPECT_EQ(told[1].event, "TournamentRewardReceive");

    // The account is named by number this time and by address before, with another subject too;
    // the key alone decides that this is a repeat.
    EXPECT_EQ(logic.admin.execute("reward " + std::to_string(winner.id) + " cup-7-first 50000 Again").text,
              "reward cup-7-first was delivered before; nothing paid");
    EXPECT_EQ(logic.money_of(winner), 51000);
    // A repeated key sends the player no alert either.
    EXPECT_TRUE(logic.outbox.take(connection).empty());

    const Json box = call(winner, path::ViewMessage)["Message"];
    ASSERT_EQ(box.size(), 1u) << "one mail for the one delivery";
    EXPECT_EQ(box[0]["Message_Subject"], "First place");
    EXPECT_EQ(box[0]["PlayerName"], "Operator");
    // The mail number arrives as JSON and goes back as text in the request's fields.
    const auto number = box[0]["Message_Num"].dump();
    EXPECT_EQ(call(winner, path::ReadMessage, {{"message_num", number}})["retCode"], 1);
    EXPECT_EQ(call(winner, path::DeleteMessage, {{"message_num", number}})["retCode"], 1);
    EXPECT_EQ(logic.money_of(winner), 51000) << "reading and deleting the mail pays nothing";
}

TEST_F(Rewards, RefusedWithoutAKeyAnAmountOrAShowableMail) {
    // Every row has its own key, so no result can come from a key used before. The refused rows
    // cover amounts of zero and below, an empty key, a key one byte too long, an empty subject, an
    // overlong body and a subject that is not valid UTF-8.
    const struct {
        Reward reward;
        RewardResult result;
    } cases[] = {
        {{"k1", 0, "s", ""}, RewardResult::Refused},
        {{"k2", -5, "s", ""}, RewardResult::Refused},
        {{"", 10, "s", ""}, RewardResult::Refused},
        {{std::string(max_reward_key_bytes + 1, 'k'), 10, "s", ""}, RewardResult::Refused},
        {{"k3", 10, "", ""}, RewardResult::Refused},
        {{"k4", 10, "s", std::string(231, 'b')}, RewardResult::Refused},
        {{"k5", 10, "\xc0\xaf", ""}, RewardResult::Refused},
        {{"k6", 10, "s", ""}, RewardResult::Delivered},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logic.lobby.rewards.deliver(winner.id, c.reward), c.result) << c.reward.key;
    // Only k6 was paid: 1000 and 10.
    EXPECT_EQ(logic.money_of(winner), 1010);
    // The reward itself is well formed here, so the result is Failed and not Refused.
    EXPECT_EQ(logic.lobby.rewards.deliver(9999, {"k7", 10, "s", ""}), RewardResult::Failed)
        << "no such account";
    // An amount that is not a number and an address without an account both fail the command.
    EXPECT_FALSE(logic.admin.execute("reward " + winner.email + " k8 lots s").ok);
    EXPECT_FALSE(logic.admin.execute("reward nobody@test.local k8 10 s").ok);
}

// Deliveries of one key racing from two store connections on one database pay exactly once.
TEST(RewardRace, ConcurrentDeliveriesOfOneKeyPayOnce) {
    // The race needs a database file, because separate connections to an in-memory one would not
    // share data.
    const auto file =
        std::filesystem::temp_directory_path() / ("holdem_rewards_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    AccountId id = 0;
    {
        auto store = open_sqlite_store(file.string());
        NewAccount account;
        account.email = "winner@test.local";
        account.password_hash = "hash";
        id = *store->create_account(account);
    }
    constexpr int deliverers = 8;
    // Each thread gets a store of its own, so the deliveries meet in the database and not in a
    // shared connection. All stores are opened before the first thread starts, and the vector does
    // not change while they run.
    std::vector<std::unique_ptr<Store>> stores;
    for (int i = 0; i < deliverers; ++i)
        stores.push_back(open_sqlite_store(file.string()));
    std::atomic<int> delivered{0};
    std::vector<std::thread> threads;
    for (auto& store : stores)
        threads.emplace_back([&, s = store.get()] {
            server::Mail mail; // not the mail tests' fixture, which a unity build may put beside it
            mail.recipient = id;
            mail.sender_name = "Operator";
            mail.subject = "Prize";
            mail.expires_at = 1;
            // The losing threads get another outcome and do not count.
            if (s->deliver_reward({"cup-1", 700, mail}) == RewardOutcome::Delivered)
                ++delivered;
        });
    // All deliveries must have ended before the totals are read.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(delivered, 1);
    // One payment of 700; a second would show as 1400.
    EXPECT_EQ(stores[0]->find_account(id)->money, 700);
    EXPECT_EQ(stores[0]->mail_box(id, 0).size(), 1u);
    // Closes every connection before the database files are removed.
    stores.clear();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}

} // namespace
} // namespace holdem::server::testing
