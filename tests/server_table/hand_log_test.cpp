#include "server/table/hand_log.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

namespace holdem::server::table {
namespace {

using namespace engine;

using engine::testing::deck_for;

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

std::map<int, SeatedPlayer> players() {
    return {
        {0, {0, "30", "Cleo", 0, 10000}}, {1, {1, "7", "Alice", 0, 10000}}, {2, {2, "12", "Bob", 0, 10000}}};
}

// Seat 0 folds preflop; seats 1 and 2 go to a showdown that seat 2 wins.
Hand showdown_hand() {
    Hand hand(three_handed(),
              deck_for({{"Kh", "Kd"}, {"Ah", "Ad"}, {"2s", "7c"}}, {"3c", "8d", "9h", "Js", "4c"}));
    EXPECT_FALSE(hand.apply(0, {ActionKind::Fold}));
    EXPECT_FALSE(hand.apply(1, {ActionKind::Call}));
    EXPECT_FALSE(hand.apply(2, {ActionKind::Check}));
    while (hand.phase() != Phase::Complete) {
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
    const HandLogEntry entry = make_log_entry(hand, players(), 5, "2026-12-23 14:00:00");

    const auto cleo = game_log_for(entry, "30"); // folded: her own cards, the two shown hands
    EXPECT_EQ(cleo["Index"], 30);
    EXPECT_EQ(cleo["UserHandCard"]["30"], (nlohmann::ordered_json::array({"S2", "C7"})));
    EXPECT_EQ(cleo["UserHandCard"]["7"], (nlohmann::ordered_json::array({"H13", "D13"})));
    EXPECT_EQ(cleo["UserHandCard"]["12"], (nlohmann::ordered_json::array({"H14", "D14"})));

    const auto alice = game_log_for(entry, "7");
    EXPECT_EQ(alice["UserHandCard"]["30"], nlohmann::ordered_json::array()) << "a folded hand stays hidden";
    for (const auto& line : alice["Detail"])
        EXPECT_EQ(line.get<std::string>().find("C7"), std::string::npos) << line;

    // Ascending user numbers, the same members in both objects.
    std::vector<std::string> hand_keys, result_keys;
    for (const auto& [k, v] : alice["UserHandCard"].items())
        hand_keys.push_back(k);
    for (const auto& [k, v] : alice["Result"].items())
        result_keys.push_back(k);
    EXPECT_EQ(hand_keys, (std::vector<std::string>{"7", "12", "30"}));
    EXPECT_EQ(result_keys, hand_keys);

    EXPECT_EQ(alice["WinnerIndex"], 12);
    EXPECT_EQ(alice["Result"]["12"], 200);
    EXPECT_EQ(alice["Result"]["7"], -200);
    EXPECT_EQ(alice["Result"]["30"], 0); // the dealer folded without putting anything in
    EXPECT_EQ(alice["EndMoney"], "400");
    EXPECT_EQ(alice["CommunityCard"].size(), 5u);
    EXPECT_EQ(alice["Detail"].back(), "END");
}

TEST(HandLog, BookKeepsHandsNewestFirstPerAccount) {
    HandLogBook book(2);
    const Hand hand = showdown_hand();
    for (int i = 0; i < 3; ++i)
        book.record(make_log_entry(hand, players(), book.next_key(), "t"));
    const auto answer = book.load_holdem_log("7");
    EXPECT_EQ(answer["LoadHoldemLog"]["retCode"], 1);
    const auto& data = answer["LoadHoldemLog"]["GameData"];
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]["Primary_key"], 3);
    EXPECT_EQ(data[1]["Primary_key"], 2);
    EXPECT_EQ(book.load_holdem_log("nobody")["LoadHoldemLog"]["GameData"].size(), 0u);
}

} // namespace
} // namespace holdem::server::table
