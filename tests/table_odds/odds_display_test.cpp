/*
 * Feeds pocket cards and a board as JSON to the odds display and checks the text and colour it
 * gives each label, or the single log line when it cannot calculate. The display reads table size,
 * own seat and participation from GameData and writes through the OddsLabels interface, which a
 * map stands in for here. Card strings are a suit letter and a rank from 2 to 14, where 14 is the
 * ace. The log sink captures the fixture, so it is set on construction and removed on destruction.
 */
#include "client/core/session/game_data.h"
#include "client/table/odds/odds_display.h"
#include "common/log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace holdem::table {
namespace {

struct ShownOdds {
    std::string text;
    core::Color colour;
    friend bool operator==(const ShownOdds&, const ShownOdds&) = default;
};

class FakeOddsLabels : public OddsLabels {
public:
    void show_odds(int view_index, std::string_view text, core::Color colour) override {
        // The text is copied, as a string_view need not outlive the call. A second call for the
        // same view replaces the first.
        shown[view_index] = {std::string(text), colour};
    }
    std::map<int, ShownOdds> shown;
};

class OddsDisplayTest : public ::testing::Test {
protected:
    OddsDisplayTest() {
        data.Room_MaxMember = 6;
        // The own seat shows at view -1 and the others count on from the seat after it, going
        // round the table: with own seat 2 of 6, seat 4 is view 1, seat 5 is view 2 and seat 0 is
        // view 3.
        data.Room_Index = 2;
        data.ParticipationType = core::UserParticipation_Type::Participation;
        set_log_sink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~OddsDisplayTest() override { set_log_sink(nullptr); }

    void calculate(const char* players, const char* board, int count) {
        display.OnStart_Calculate(Json::parse(players), Json::parse(board), count);
    }

    core::GameData data;
    FakeOddsLabels labels;
    OddsDisplay display{data, labels};
    std::vector<std::string> log;
};

TEST_F(OddsDisplayTest, FullBoardShowsTheWinnerGreenAndTheLoserOrange) {
    // All five board cards are out, so there is one result to count: aces beat kings.
    calculate(R"({"2": ["S14", "D14"], "4": ["C13", "D13"]})", R"(["C2", "H7", "S9", "D11", "C3"])", 5);
    EXPECT_EQ(labels.shown, (std::map<int, ShownOdds>{{-1, {"100.0 %", best_odds_colour}},
                                                      {1, {"0.0 %", other_odds_colour}}}));
    EXPECT_TRUE(log.empty());
}

TEST_F(OddsDisplayTest, ChoppedPotShowsHalfForBothInGreen) {
    // The board itself is a ten-to-ace straight that neither pocket improves, so the two seats
    // split and both count as best.
    calculate(R"({"0": ["C2", "D3"], "5": ["H2", "S3"]})", R"(["S14", "S13", "D12", "C11", "H10"])", 5);
    EXPECT_EQ(labels.shown, (std::map<int, ShownOdds>{{3, {"50.0 %", best_odds_colour}},
                                                      {2, {"50.0 %", best_odds_colour}}}));
}

TEST_F(OddsDisplayTest, UsesOnlyTheFirstCommunityCountBoardCards) {
    // Only the flop counts: 990 boards remain, and the river ace would otherwise decide.
    calculate(R"({"2": ["S14", "S13"], "4": ["D12", "C12"]})", R"(["S10", "S7", "C2", "H5", "H14"])", 3);
    // Seven known cards leave 45, and 45 x 44 / 2 = 990 ways to finish the board. With all five
    // cards used, seat 2 would have a pair of aces and 100 %.
    EXPECT_EQ(labels.shown.at(-1).text, "54.4 %");
    EXPECT_EQ(labels.shown.at(1).text, "45.6 %");
    EXPECT_EQ(labels.shown.at(-1).colour, best_odds_colour);
}

TEST_F(OddsDisplayTest, SeatsBeyondTheTableCountButShowNothing) {
    // Seats run from 0 to 5 here, so 6 is the first number without a view. Its cards still take
    // part in the calculation.
    calculate(R"({"2": ["S14", "D14"], "6": ["C13", "D13"], "9": ["H13", "S13"]})",
              R"(["C2", "H7", "S9", "D11", "C3"])", 5);
    EXPECT_EQ(labels.shown, (std::map<int, ShownOdds>{{-1, {"100.0 %", best_odds_colour}}}));
}

TEST_F(OddsDisplayTest, WatchingMapsSeatsToTheirOwnViews) {
    data.ParticipationType = core::UserParticipation_Type::Watching;
    // A watcher has no seat among 0 to 5, so no view is -1 and seat numbers serve as view indexes.
    data.Room_Index = 6;
    calculate(R"({"2": ["S14", "D14"], "4": ["C13", "D13"]})", R"(["C2", "H7", "S9", "D11", "C3"])", 5);
    EXPECT_EQ(labels.shown.count(2), 1u);
    EXPECT_EQ(labels.shown.count(4), 1u);
}

TEST_F(OddsDisplayTest, FailuresAreLoggedAndLeaveTheLabelsAlone) {
    struct Case {
        const char* players;
        const char* board;
        int count;
        std::string line;
    };
    // Entries that do not make exactly two readable cards get this message; a missing entry, a
    // short board or a wrong shape get the other, and an unreadable board card has its own.
    const std::string pocket = "Unable to process: There must be two pocket cards..";
    const std::string other =
        "Unable to process: Please check pocket, board, and dead card definitions for errors.";
    const Case cases[] = {
        {R"({"2": ["S14", "D14"], "4": ["C13", "X13"]})", "[]", 0, pocket},       // unreadable card
        {R"({"2": ["S14", "D14"], "4": ["C13", "Kd2c"]})", "[]", 0, pocket},      // three cards
        {R"({"2": ["S14", "D14"], "4": ["C13"]})", "[]", 0, other},               // one entry
        {R"({"2": ["S14", "D14"], "4": ["C13", "D13"]})", R"(["C2"])", 3, other}, // board too short
        {R"({"two": ["S14", "D14"], "4": ["C13", "D13"]})", "[]", 0, other},      // seat not a number
        {R"(["S14", "D14"])", "[]", 0, other},
        {R"({"2": ["S14", "D14"], "4": ["C13", "D13"]})", R"(["C2", "1"])", 2,
         "Unable to process: Bad hand string."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        // An old value is put in first, so that labels left alone can be told from labels cleared.
        labels.shown = {{-1, {"12.5 %", other_odds_colour}}};
        log.clear();
        calculate(c.players, c.board, c.count);
        EXPECT_EQ(labels.shown, (std::map<int, ShownOdds>{{-1, {"12.5 %", other_odds_colour}}}));
        EXPECT_EQ(log, std::vector<std::string>{c.line});
    }
}

TEST_F(OddsDisplayTest, NoBoardLeftShowsNothing) {
    // Twenty-four pockets leave four cards: no board can be dealt.
    std::string players = "{";
    for (int seat = 0; seat < 24; ++seat) {
        // Numbers the cards from 0 to 47, thirteen to a suit. Seat 6 gets 12 and 13, which are S14
        // and D2.
        const int a = 2 * seat, b = 2 * seat + 1;
        const char suits[] = {'S', 'D', 'H', 'C'};
        players += (seat ? ", " : "") + std::string("\"") + std::to_string(seat) + "\": [\"" + suits[a / 13] +
                   std::to_string(a % 13 + 2) + "\", \"" + suits[b / 13] + std::to_string(b % 13 + 2) + "\"]";
    }
    players += "}";
    calculate(players.c_str(), "[]", 0);
    // Too few cards for a board is not treated as a failure: no label is written, but nothing is
    // logged either.
    EXPECT_TRUE(labels.shown.empty());
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace holdem::table
