/*
 * Plays one scripted three-handed hand on the real engine, turns it into a log entry and checks
 * what each player may read from it. The first tests work on the entry alone: hidden cards, time
 * text, detail lines and the stored form. The later ones write entries through the log book into
 * an in-memory store and read them back per account. Since the hand is the same each time, its
 * cards and amounts can be written out as constants.
 */
#include "server/store/store.h"
#include "server/table/hand_log.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace holdem::server::table {
namespace {

using namespace engine;
using Json = nlohmann::ordered_json;

using engine::testing::deck_for;

constexpr std::int64_t played_at = 1'800'000'000; // 2027-01-15 08:00:00 UTC

// Seat 0 is the dealer and posts no blind, so it can fold before the flop at no cost.
HandSetup three_handed() {
    HandSetup setup;
    setup.seats = {{0, 10000}, {1, 10000}, {2, 10000}};
    setup.dealer = 0;
    setup.small_blind = 1;
    setup.big_blind = 2;
    setup.small_blind_amount = 100;
    setup.big_blind_amount = 200;
    return setup;
}

// The default ids sort differently as text (12, 30, 7) and as numbers (7, 12, 30), which lets a
// test tell the two orders apart. A test may pass store ids or a bot's id instead.
std::map<int, SeatedPlayer> players(const std::string& cleo = "30", const std::string& alice = "7",
                                    const std::string& bob = "12") {
    return {
        {0, {0, cleo, "Cleo", 0, 10000}}, {1, {1, alice, "Alice", 0, 10000}}, {2, {2, bob, "Bob", 0, 10000}}};
}

// Seat 0 folds preflop; seats 1 and 2 go to a showdown that seat 2 wins.
Hand showdown_hand() {
    // The hole cards are listed in dealing order, starting left of the dealer: kings to seat 1,
    // aces to seat 2, and the 2 and 7 to seat 0.
    Hand hand(three_handed(),
              deck_for({{"Kh", "Kd"}, {"Ah", "Ad"}, {"2s", "7c"}}, {"3c", "8d", "9h", "Js", "4c"}));
    // A successful action returns an empty result, so each expectation checks that the engine
    // accepted the move.
    EXPECT_FALSE(hand.apply(0, {ActionKind::Fold}));
    EXPECT_FALSE(hand.apply(1, {ActionKind::Call}));
    EXPECT_FALSE(hand.apply(2, {ActionKind::Check}));
    while (hand.phase() != Phase::Complete) {
        // Between streets nobody is to act, so to_act() may be read only after this case is ruled
        // out. The loop then looks at the phase afresh, and checks go on until the showdown is
        // complete.
        if (hand.phase() == Phase::StreetComplete) {
            hand.deal_next_street();
            continue;
        }
        EXPECT_FALSE(hand.apply(*hand.to_act(), {ActionKind::Check}));
    }
    return hand;
}

TEST(HandLog, EachAskerSeesOwnCardsAndOnlyShownOthers) {
    const Hand hand = showdown_hand();
    const HandLogEntry entry = make_log_entry(hand, players(), played_at);

    const auto cleo = game_log_for(entry, "30", {}); // folded: her own cards, the two shown hands
    EXPECT_EQ(cleo["Index"], 30);
    // Cards are written as suit letter and rank number, with king 13 and ace 14: "2s" becomes "S2"
    // and "Kh" becomes "H13".
    EXPECT_EQ(cleo["UserHandCard"]["30"], (Json::array({"S2", "C7"})));
    EXPECT_EQ(cleo["UserHandCard"]["7"], (Json::array({"H13", "D13"})));
    EXPECT_EQ(cleo["UserHandCard"]["12"], (Json::array({"H14", "D14"})));

    const auto alice = game_log_for(entry, "7", {});
    EXPECT_EQ(alice["UserHandCard"]["30"], Json::array()) << "a folded hand stays hidden";
    // The detail lines are a second place where the folded cards could leak, so they are searched
    // as well.
    for (const auto& line : alice["Detail"]) {
        EXPECT_EQ(line.get<std::string>().find("S2"), std::string::npos) << line;
        EXPECT_EQ(line.get<std::string>().find("C7"), std::string::npos) << line;
    }

    // Ascending user numbers, the same members in all three objects.
    const auto keys = [](const Json& object) {
        std::vector<std::string> names;
        for (const auto& [k, v] : object.items())
            names.push_back(k);
        return names;
    };
    EXPECT_EQ(keys(alice["UserHandCard"]), (std::vector<std::string>{"7", "12", "30"}));
    EXPECT_EQ(keys(alice["Result"]), keys(alice["UserHandCard"]));
    EXPECT_EQ(keys(alice["UserName"]), keys(alice["UserHandCard"]));

    EXPECT_EQ(alice["WinnerIndex"], 12);
    // Result is the net change: Bob takes the pot of 400 after putting in 200, which makes +200,
    // and Alice loses her 200. EndMoney is the whole pot, as text.
    EXPECT_EQ(alice["Result"]["12"], 200);
    EXPECT_EQ(alice["Result"]["7"], -200);
    EXPECT_EQ(alice["Result"]["30"], 0); // the dealer folded without putting anything in
    EXPECT_EQ(alice["EndMoney"], "400");
    EXPECT_EQ(alice["CommunityCard"].size(), 5u);
}

// "Time" is ISO 8601 with the server's offset and no space, which the client's answer preparation
// would show as "^".
TEST(HandLog, TimeIsIso8601InTheServersZone) {
    const HandLogEntry entry = make_log_entry(showdown_hand(), players(), played_at);
    // The third zone is 570 minutes behind UTC, and 08:00 less 9:30 is 22:30 on the previous day.
    // It covers a negative offset that is not a whole hour.
    const struct {
        UtcOffset zone;
        const char* time;
    } cases[] = {
        {{0}, "2027-01-15T08:00:00+00:00"},
        {{9 * 60}, "2027-01-15T17:00:00+09:00"},
        {{-(9 * 60 + 30)}, "2027-01-14T22:30:00-09:30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game_log_for(entry, "7", c.zone)["Time"], c.time);
}

// The client keeps a line whole when it holds "******", "Winner" or "END", and otherwise shows
// its first word on a line of its own: every other line must begin with a nickname.
TEST(HandLog, DetailLinesSplitAsTheClientSplitsThem) {
    const HandLogEntry entry = make_log_entry(showdown_hand(), players(), played_at);
    // CALL shows the total reached on the street, not the chips added: Alice had posted 100 and
    // adds 100, which reads as 200. Each street heading repeats the whole board so far.
    const std::vector<std::string> expected = {
        "****** Blinds 100/200 ******",
        "Alice small blind 100",
        "Bob big blind 200",
        "****** PreFlop ******",
        "Cleo FOLD",
        "Alice CALL 200",
        "Bob CHECK",
        "****** Flop C3 D8 H9 ******",
        "Alice CHECK",
        "Bob CHECK",
        "****** Turn C3 D8 H9 S11 ******",
        "Alice CHECK",
        "Bob CHECK",
        "****** River C3 D8 H9 S11 C4 ******",
        "Alice CHECK",
        "Bob CHECK",
        "Alice shows H13 D13",
        "Bob shows H14 D14",
        "Winner Bob 400",
        "END",
    };
    EXPECT_EQ(entry.detail, expected);
    const std::set<std::string> nicknames = {"Alice", "Bob", "Cleo"};
    for (const auto& line : entry.detail) {
        // This repeats the client's rule for whole lines. For the rest, the text up to the first
        // space must be exactly one of the three nicknames.
        const bool whole = line.find("******") != std::string::npos ||
                           line.find("Winner") != std::string::npos || line.find("END") != std::string::npos;
        if (!whole) {
            EXPECT_TRUE(nicknames.contains(line.substr(0, line.find(' ')))) << line;
        }
    }
}

TEST(HandLog, ARecordReadsBackAsItWasWritten) {
    const HandLogEntry entry = make_log_entry(showdown_hand(), players(), played_at);
    const auto read = read_hand_record(hand_record(entry), played_at);
    ASSERT_TRUE(read);
    // The entries are compared through what each of the three players would be shown, which covers
    // the hidden and the shown cards alike.
    for (const char* asker : {"7", "12", "30"})
        EXPECT_EQ(game_log_for(*read, asker, {}), game_log_for(entry, asker, {})) << asker;
    // Unusable records must give an empty result and not throw: empty text, JSON of the wrong
    // type, a card that does not exist, and text that is not JSON.
    for (const char* foreign : {"", "[]", "{\"board\": [\"X9\"]}", "not json"})
        EXPECT_FALSE(read_hand_record(foreign, played_at)) << foreign;
}

NewAccount account_named(const std::string& name) {
    NewAccount account;
    account.email = name + "@test.local";
    account.password_hash = "hash";
    account.player_name = name;
    return account;
}

class HandLogInTheStore : public ::testing::Test {
protected:
    // Accounts are created in this order, so ids[0] is Cleo, ids[1] Alice and ids[2] Bob, matching
    // the parameter order of players().
    void SetUp() override {
        for (const char* name : {"Cleo", "Alice", "Bob"})
            ids.push_back(std::to_string(*store->create_account(account_named(name))));
    }
    Json hands_of(const HandLogBook& book, const std::string& account) {
        return book.load_holdem_log(*store, account)["LoadHoldemLog"]["GameData"];
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own empty
    // in-memory database.
    std::unique_ptr<Store> store = open_sqlite_store(":memory:");
    std::vector<std::string> ids; // Cleo, Alice, Bob
};

TEST_F(HandLogInTheStore, EachAccountKeepsItsNewestHandsNewestFirst) {
    // The book keeps two hands per account. Of the three recorded at seconds 0, 1 and 2, the first
    // drops out and the list reads :02, then :01.
    const HandLogBook book(2);
    const Hand hand = showdown_hand();
    for (int i = 0; i < 3; ++i)
        book.record(*store, make_log_entry(hand, players(ids[0], ids[1], ids[2]), played_at + i));
    const Json data = hands_of(book, ids[1]);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_GT(data[0]["Primary_key"], data[1]["Primary_key"]);
    EXPECT_EQ(data[0]["GameLog"]["Time"], "2027-01-15T08:00:02+00:00");
    EXPECT_EQ(data[1]["GameLog"]["Time"], "2027-01-15T08:00:01+00:00");
    // dump() would put quotes around a string, so equality with the bare id also shows that Index
    // is a number.
    EXPECT_EQ(data[0]["GameLog"]["Index"].dump(), ids[1]);
    EXPECT_TRUE(hands_of(book, "999").empty());
    EXPECT_TRUE(hands_of(book, "bot:1").empty());
}

// A hand belongs to the accounts dealt in: a bot keeps none, and an account that was not dealt
// in never sees it.
TEST_F(HandLogInTheStore, AHandIsKeptOnlyByTheAccountsDealtIn) {
    const HandLogBook book;
    // The bot takes Cleo's seat, so her account exists in the store but was not dealt in and must
    // find no hands.
    book.record(*store, make_log_entry(showdown_hand(), players("bot:3", ids[1], ids[2]), played_at));
    EXPECT_EQ(hands_of(book, ids[1]).size(), 1u);
    EXPECT_EQ(hands_of(book, ids[2]).size(), 1u);
    EXPECT_TRUE(hands_of(book, ids[0]).empty());
    EXPECT_TRUE(hands_of(book, "bot:3").empty());
    const Json log = hands_of(book, ids[2])[0]["GameLog"];
    // The bot has no log of its own, yet the others still see it in the hand, under the number
    // derived from its id.
    EXPECT_TRUE(log["UserName"].contains(std::to_string(user_number_of("bot:3"))));
}

} // namespace
} // namespace holdem::server::table
