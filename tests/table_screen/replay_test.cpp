// Hand starts as holdem-server played them (test deck, bots), replayed through the scripted server
// into the table scenes as they ship. The recordings come from the end-to-end test
// tests/e2e_table/ run with HOLDEM_TABLE_RECORDING_OUT set: the steps from the client's first
// "PlayerList" to the server's first "GameStart".
#include "client/core/util/money_text.h"
#include "tests/support/scripted/recording.h"
#include "tests/table_screen/table_fixture.h"

namespace holdem::table::testing {
namespace {

struct Replay {
    const char* scene;
    int seats;
    const char* recording;
    const char* room;
    std::int64_t buy_in;
    std::int64_t blind;
};

struct ReplayFixture : TableFixture, ::testing::WithParamInterface<Replay> {
    test_support::Recording load() {
        std::string error;
        auto recording = test_support::load_recording(
            std::string(HOLDEM_SOURCE_DIR "/tests/table_screen/recordings/") + GetParam().recording, error);
        EXPECT_TRUE(recording) << error;
        return recording ? *recording : test_support::Recording{};
    }
    const Json& server_event(const test_support::Recording& recording, std::string_view name) {
        for (const auto& step : recording.steps)
            if (step.kind == test_support::StepKind::ServerSends && step.name == name)
                return step.payload;
        static const Json none;
        return none;
    }
};

TEST_P(ReplayFixture, TheHandStartsAsTheServerPlayedIt) {
    const Replay& r = GetParam();
    // The joiner of the recording: seat 0 with one buy-in.
    data.User_Name = "DemoOne";
    data.User_Account_ID = "1";
    data.User_Character = 1;
    data.User_InGameChips = r.buy_in;
    data.Room_BuyIn = r.buy_in;
    data.Room_Blind = r.blind;
    HoldemMainScript& t = open_scene(r.scene, r.seats, 0, r.room);
    const auto recording = load();
    server.play(recording);
    for (int i = 0; i < 600 && !server.finished(); ++i)
        frames();
    ASSERT_TRUE(server.finished()) << server.waiting_for();
    run_for(2);

    // Each packet once, in order.
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"PlayerList", "Ready", "Set Blind", "CardSetting", "GameStart"}));
    // The seating and the stacks after the blinds.
    const Json& blinds = server_event(recording, "Set Blind");
    const Json& money = blinds.at("UserMoney");
    for (const auto& [key, chips] : money.items()) {
        const int seat = std::stoi(key);
        SCOPED_TRACE("seat " + key);
        if (seat == 0) {
            EXPECT_EQ(local().moneyLabel->text(), core::N0(chips.get<std::int64_t>()));
            continue;
        }
        const int k = t.custom().Client_Index(seat);
        EXPECT_TRUE(view(k).information->active_self());
        EXPECT_EQ(view(k).moneyLabel->text(), core::N0(chips.get<std::int64_t>()));
        EXPECT_EQ(data.Other_Info.at(k).second, chips.get<std::int64_t>());
    }
    EXPECT_EQ(data.Other_Info.size(), money.size() - 1);
    // The pot of the blinds, and the button on the dealer.
    const std::int64_t blind = blinds.at("BlindMoney").get<std::int64_t>();
    EXPECT_EQ(text("POTTableMoneyUI"), core::N0(blind + blind / 2));
    const int dealer = t.custom().Client_Index(blinds.at("Dealer").get<int>());
    EXPECT_EQ(node("dealerChip").position(),
              node("dealerChipPoints_" + std::to_string(dealer + 1)).position());
    EXPECT_EQ(t.DOB_List, (std::vector<int>{dealer, t.custom().Client_Index(blinds.at("BBlind").get<int>()),
                                            t.custom().Client_Index(blinds.at("SBlind").get<int>())}));
    // The deal in the server's order, twice round.
    const Json& deal = server_event(recording, "CardSetting");
    std::vector<std::pair<int, int>> expected_throws;
    for (int order = 1; order <= 2; ++order)
        for (const Json& seat : deal.at("List"))
            expected_throws.emplace_back(t.custom().Client_Index(seat.get<int>()), order);
    EXPECT_EQ(t.thrown(), expected_throws);
    // Its own cards, face up.
    EXPECT_EQ(local().handCard[0]->sprite(),
              "spritebundle/Card_Option/Original/" + deal.at("LCard").get<std::string>() + ".png");
    EXPECT_TRUE(local().handCard[1]->node().active_self());
    EXPECT_FALSE(local().backCard[0]->node().active_self());
    // Pre-flop betting begins with the server's first turn.
    EXPECT_EQ(t.round_Type, core::Round_Type::Pre_Flop);
    ASSERT_FALSE(hook_calls.empty());
    EXPECT_EQ(hook_calls.back().hook, "Betting");
    EXPECT_EQ(hook_calls.back().payload, server_event(recording, "GameStart"));
}

INSTANTIATE_TEST_SUITE_P(
    Recorded, ReplayFixture,
    ::testing::Values(Replay{"V_Player_Match_6", 6, "hand_start_6.json", "Beginner6.3", 500000, 10000},
                      Replay{"V_Player_Match_9", 9, "hand_start_9.json", "Free9.2", 100000, 2000}),
    [](const ::testing::TestParamInfo<Replay>& info) { return std::to_string(info.param.seats) + "Seats"; });

} // namespace
} // namespace holdem::table::testing
