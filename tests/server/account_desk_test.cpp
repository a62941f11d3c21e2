// The player's own account: new accounts' placeholder nickname and starter characters, the
// character shown, the nickname rule and its case-blind uniqueness, and the shop at the server's
// own prices.

#include "server/accounts/seed_file.h"
#include "server/lobby/account_desk.h"
#include "server/store/migrations.h"
#include "server/store/sqlite.h"
#include "tests/server/lobby_test_kit.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace holdem::server::testing {
namespace {

namespace path = protocol::path;

// "UserName_" and two or more digits.
bool is_server_placeholder(const std::string& name) {
    // Nine characters of prefix plus two digits make eleven the shortest match: "UserName_07"
    // passes and "UserName_7" does not. The prefix and length tests run first, so the iterator
    // offset below stays inside the string.
    const std::string_view prefix = "UserName_";
    return name.starts_with(prefix) && name.size() >= prefix.size() + 2 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Signs accounts in and sends their requests to the web endpoints, then compares the answers with
// what the store holds. Within this namespace the fixture's name hides the server class of the
// same name, so a test that needs the real one writes server::AccountDesk.
class AccountDesk : public LobbyWeb {
protected:
    // An account signed in with `cash`, as a seed or the operator creates one.
    DemoAccount buyer(const std::string& name, int cash) {
        NewAccount fresh;
        fresh.email = name + "@test.local";
        fresh.player_name = name;
        fresh.money = 5000;
        fresh.cash = cash;
        // The result of create_account is dereferenced unchecked, so a test has to pass a name
        // that can still be created. The token stays empty until the sign-in below fills it.
        DemoAccount account{
            *logic.accounts.create_account(fresh, "secret-" + name), fresh.email, "secret-" + name, name, {}};
        account.token = sign_in_now(logic.accounts, account.email, account.password).token;
        return account;
    }
    // Reads the account afresh from the store, so an expectation on it proves what was saved and
    // not just what was answered.
    Account stored(const DemoAccount& account) { return *logic.store->find_account(account.id); }
    Json buy(const DemoAccount& caller, const std::string& character, const std::string& count) {
        // Cash, Money and Possession are false claims sent along with the real order. Were the
        // server to believe them, the buyer would end up with 0 cash and all twelve characters,
        // and the purchase tests would fail.
        return call(caller, path::ProductUpdate,
                    {{"ID", std::to_string(caller.id)},
                     {"Cash", "0"},
                     {"Money", "999999999"},
                     {"Possession", "1,1,1,1,1,1,1,1,1,1,1,1"},
                     {"ch_no", character},
                     {"Count", count}});
    }
    Json rename(const DemoAccount& caller, const std::string& name) {
        return call(caller, path::ChangeUserName, {{"uuid", uuid_of(caller)}, {"newName", name}});
    }

    DemoAccount ann = logic.signed_in("Ann");
};

TEST_F(AccountDesk, NewAccountsGetAPlaceholderNicknameAndTheStarterCharacters) {
    // One entry leaves out nickname and character, the other gives both, so the defaults and the
    // explicit values are checked side by side.
    const auto seeded = apply_seed_text(R"([{"email": "new@test.local", "password": "new-player-pw"},
        {"email": "seven@test.local", "password": "seven-player", "player_name": "Seven", "character": 7}])",
                                        logic.accounts);
    ASSERT_TRUE(seeded.ok) << seeded.error;
    const auto fresh = *logic.store->find_account_by_email("new@test.local");
    EXPECT_TRUE(is_server_placeholder(fresh.player_name)) << fresh.player_name;
    // Possession is twelve flags separated by commas, and a flag's position is the character's
    // number. Ones at positions 0 and 8 mean that characters 0 and 8 are owned.
    EXPECT_EQ(fresh.possession, "1,0,0,0,0,0,0,0,1,0,0,0") << "the default starters, 0 and 8";
    EXPECT_EQ(fresh.character, 0);
    const auto seven = *logic.store->find_account_by_email("seven@test.local");
    EXPECT_EQ(seven.possession, "1,0,0,0,0,0,0,1,1,0,0,0") << "its own character and the starters";
    EXPECT_EQ(seven.character, 7);

    EXPECT_TRUE(logic.admin.execute("create-account made@test.local long-password 2000").ok);
    const auto made = *logic.store->find_account_by_email("made@test.local");
    EXPECT_TRUE(is_server_placeholder(made.player_name));
    EXPECT_NE(made.player_name, fresh.player_name);
    EXPECT_EQ(made.money, 2000);
    EXPECT_EQ(made.possession, fresh.possession);
    // The nickname and token are left blank here, so the PlayerName compared below can only come
    // from the server's answer.
    const auto answer = sign_in({made.id, "made@test.local", "long-password", "", ""});
    EXPECT_EQ(answer["PlayerName"], made.player_name) << "the client's login rule sees the placeholder";

    // Refused in turn: an address that already has an account, a five-letter password, an address
    // without an @, and negative opening money.
    for (const char* refused : {"create-account made@test.local long-password", "create-account x@y short",
                                "create-account nobody long-password", "create-account a@b long-password -5"})
        EXPECT_FALSE(logic.admin.execute(refused).ok) << refused;
    EXPECT_FALSE(
        apply_seed_text(R"([{"email": "b@t", "password": "p", "player_name": "two words"}])", logic.accounts)
            .ok);
}

TEST_F(AccountDesk, OnlyAnOwnedCharacterFromZeroToElevenIsShown) {
    // The cases share one account and run in order. "8" is stored first and "0" puts the character
    // back, which is why the six refusals after them expect 0. "3" is within range but not owned,
    // and "8 " fails for its trailing blank.
    const struct {
        const char* ch_no;
        int code;
        int shown;
    } cases[] = {
        {"8", 1, 8},   {"0", 1, 0},  {"3", -1, 0}, {"12", -1, 0},
        {"-1", -1, 0}, {"x", -1, 0}, {"", -1, 0},  {"8 ", -1, 0},
    };
    for (const auto& c : cases) {
        const Json answer = call(ann, path::ChangeCharacter, {{"uuid", uuid_of(ann)}, {"ch_no", c.ch_no}});
        EXPECT_EQ(answer["retCode"], c.code) << c.ch_no;
        EXPECT_EQ(stored(ann).character, c.shown) << c.ch_no;
    }
}

TEST_F(AccountDesk, NicknamesKeepTheRuleInNfcAndAreUniqueWhateverTheirCase) {
    const auto bob = logic.signed_in("Bob");
    // Order matters here too: the first six names are refused and leave "Ann" in place, then three
    // are accepted, each replacing the one before. "ANN" clashes only with the caller's own name,
    // which does not count as taken.
    const struct {
        const char* name;
        int code;
        const char* stored;
    } cases[] = {
        {"bob", -15, "Ann"}, // Bob's, in another case
        {"BOB", -15, "Ann"},
        {"two words", -16, "Ann"},
        {"abcdefghijklm", -16, "Ann"}, // thirteen
        {"", -16, "Ann"},
        {"UserName_55", -16, "Ann"},
        {"ANN", 1, "ANN"}, // its own name in another case
        {"홍길동7", 1, "홍길동7"},
        {"Jose\xcc\x81", 1, "Jos\xc3\xa9"}, // stored composed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rename(ann, c.name)["retCode"], c.code) << c.name;
        EXPECT_EQ(stored(ann).player_name, c.stored) << c.name;
    }
    // Ann now holds the name stored with a single composed é, although she sent an e followed by a
    // combining accent. Bob is refused both the upper-case spelling and the composed one, so the
    // comparison works on the normalized, case-folded name.
    EXPECT_EQ(rename(bob, "JOSÉ")["retCode"], -15) << "case folding reaches past ASCII";
    EXPECT_EQ(rename(bob, "Jos\xc3\xa9")["retCode"], -15) << "the composed form of a decomposed name";
}

TEST_F(AccountDesk, TheBoundSocketGoesByTheNewNameAtOnce) {
    // The socket is bound while the account is still called Ann and the rename then goes through
    // the web endpoint, so the binding has to follow a change made elsewhere.
    const auto connection = logic.bind(ann);
    ASSERT_EQ(rename(ann, "Annie")["retCode"], 1);
    // Sends a request under the given name and returns the payload of the answer. A refusal
    // carries a Result field, an accepted request does not.
    const auto money_check = [&](const char* name) {
        logic.send(connection, "Money Check", {{"Name", name}, {"AccountID", std::to_string(ann.id)}});
        return only_event(logic.outbox.take(connection)).payload;
    };
    EXPECT_FALSE(money_check("Annie").contains("Result")) << "a packet built with the new name is answered";
    logic.send(connection, "Socket_Players_Name_Change", {{"PrevName", "Ann"}, {"Name", "Annie"}});
    EXPECT_FALSE(money_check("Annie").contains("Result"))
        << "the announcement, confirmed by the store, keeps it";
    EXPECT_EQ(money_check("Ann"), Json({{"Result", "Refused"}})) << "the old name no longer passes";
}

TEST_F(AccountDesk, APurchaseChargesTheServersPriceOnceAndIgnoresTheFormsFigures) {
    const auto rich = buyer("Rich", 500);
    // Three at 100 cash take 300 from 500 and leave 200. The money that comes with the character
    // is added once, not three times: 5000 + 1000000 = 1005000.
    const Json bought = buy(rich, "3", "3");
    EXPECT_EQ(bought, (Json{{"retCode", 1},
                            {"Cash", 200},
                            {"Money", 5000 + 1000000},
                            {"Possession", "1,0,0,1,0,0,0,0,1,0,0,0"}}))
        << "3 x 100 cash, the character's money once";
    EXPECT_EQ(stored(rich).cash, 200);
    EXPECT_EQ(stored(rich).money, 1005000);

    // -31 means too little cash: three cost 300 and 200 are left. -32 covers an order that makes
    // no sense, whether through its count or its character number.
    const struct {
        const char* why;
        const char* ch_no;
        const char* count;
        int code;
    } refused[] = {
        {"more than the cash left", "5", "3", -31},
        {"count 0", "5", "0", -32},
        {"count 100", "5", "100", -32},
        {"count not a number", "5", "2x", -32},
        {"no count", "5", "", -32},
        {"character 12", "12", "1", -32},
        {"character -1", "-1", "1", -32},
    };
    for (const auto& c : refused) {
        const Json answer = buy(rich, c.ch_no, c.count);
        EXPECT_EQ(answer["retCode"], c.code) << c.why;
        // A refusal still reports the current cash and characters, unchanged since the purchase
        // above.
        EXPECT_EQ(answer["Cash"], 200) << c.why;
        EXPECT_EQ(answer["Possession"], "1,0,0,1,0,0,0,0,1,0,0,0") << c.why;
    }
    EXPECT_EQ(stored(rich).money, 1005000) << "no refusal moved money";
    // Two cost 200, which is all that is left, so spending down to zero is allowed.
    EXPECT_EQ(buy(rich, "5", "2")["retCode"], 1) << "exactly the cash left";
    EXPECT_EQ(stored(rich).cash, 0);
    // Rich signs the request but names Ann's account. He has no cash left, so -403 instead of -31
    // also shows that ownership is settled before the price.
    EXPECT_EQ(call(rich, path::ProductUpdate,
                   {{"ID", std::to_string(ann.id)}, {"ch_no", "1"}, {"Count", "1"}})["retCode"],
              -403)
        << "another account's number";
}

TEST_F(AccountDesk, TheListIsTheServersPricesAndAnUnlistedCharacterIsNotForSale) {
    const Json list = call(ann, path::ProductList, {{"uuid", uuid_of(ann)}});
    ASSERT_EQ(list["Products"].size(), 12u);
    EXPECT_EQ(list["Products"][4], (Json{{"ch_no", 4}, {"Cash", 100}, {"Money", 1000000}}));

    // A second desk on the same store with a price list of its own. The three numbers are
    // character, cash and money, as the product list below gives them back.
    server::AccountDesk shop(*logic.store, logic.dispatcher, {{2, 40, 7}});
    const auto rich = buyer("Rich", 100);
    EXPECT_EQ(shop.product_list(),
              (Json{{"retCode", 1}, {"Products", {{{"ch_no", 2}, {"Cash", 40}, {"Money", 7}}}}}));
    // This copy is taken before both orders. The refused one changes nothing, so it still matches
    // the store when the second order takes 2 x 40 from 100 and leaves 20.
    const auto account = stored(rich);
    EXPECT_EQ(shop.product_update(account, {{"ch_no", "3"}, {"Count", "1"}})["retCode"], -32);
    EXPECT_EQ(shop.product_update(account, {{"ch_no", "2"}, {"Count", "2"}})["Cash"], 20);
}

// Databases from before names were unique: the first of names that clash in case keeps its key,
// and every account owns the character it shows.
TEST(AccountMigration, KeysTheFirstOfClashingNamesAndOwnsTheShownCharacter) {
    // The database has to be a file, because it is written through one handle and reopened through
    // another. The process id in the name keeps parallel runs apart.
    const auto path =
        (std::filesystem::temp_directory_path() / ("holdem_names_" + std::to_string(getpid()) + ".db"))
            .string();
    std::filesystem::remove(path);
    {
        // The block ends the raw handle's life before the store opens the same file.
        auto db = Database::open(path);
        ASSERT_TRUE(db);
        for (std::size_t step = 0; step < 4; ++step)
            ASSERT_TRUE(db->execute_fixed(schema_migrations()[step]));
        // Records that four steps are done, so that opening the store applies just the later ones
        // to these old rows.
        ASSERT_TRUE(db->execute_fixed("PRAGMA user_version = 4;"));
        // Insertion order decides the clash: 'Ann' comes before 'ann' and so keeps the key.
        for (const char* row : {"'a@t', 'a', 'Ann', 5", "'b@t', 'b', 'ann', 2", "'c@t', 'c', 'Cleo', 0"}) {
            const std::string insert =
                std::string("INSERT INTO accounts (email, unique_id, player_name, character, password_hash) "
                            "VALUES (") +
                row + ", 'h');";
            ASSERT_TRUE(db->execute_fixed(insert.c_str()));
        }
    }
    {
        auto store = open_sqlite_store(path);
        ASSERT_TRUE(store);
        const auto first = *store->find_account_by_email("a@t");
        // Only the flag of the shown character, 5, is set; the migration does not hand out the
        // starters.
        EXPECT_EQ(first.possession, "0,0,0,0,0,1,0,0,0,0,0,0");
        EXPECT_EQ(store->set_player_name(first.id, "ANN"), NameOutcome::Done);
        const auto second = *store->find_account_by_email("b@t");
        // The second account shows 'ann' but holds no key for it, so even a change of case counts
        // as taking a name that belongs to the first.
        EXPECT_EQ(store->set_player_name(second.id, "aNN"), NameOutcome::Taken);
        const auto cleo = *store->find_account_by_email("c@t");
        EXPECT_EQ(store->set_player_name(cleo.id, "Ann"), NameOutcome::Taken);
    }
    // SQLite may leave "-wal" and "-shm" files beside the database. Removing a file that does not
    // exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
}

} // namespace
} // namespace holdem::server::testing
