// The hand history from a recorded answer: rows numbered from the newest, each hand in detail with
// its board, the shown hands in their rows, winners marked and the action log, and back again with
// nothing of the hand left; refusals and silence leave an empty panel that closes.
#include "client/core/scene/components/image.h"
#include "client/lobby/game_log_panel.h"
#include "tests/lobby_screen/lobby_fixture.h"

namespace holdem::lobby::testing {
namespace {

constexpr const char* log_endpoint = "PlayerGameLog/LoadHoldemLog.php";

// Opens the hand history with a prepared server answer and reads the panel through its nodes.
// Several readers skip nodes waiting to be destroyed, because a removed node stays among its
// parent's children until a later frame.
struct GameLogFixture : LobbyFixture {
    // Null whenever no history is open, which is how the tests see that closing has removed the
    // panel.
    GameLogPanel* panel() { return lobby->game_log(); }
    // For names that must exist while the panel is open. The failure message gives the name that
    // was looked for, and the result is dereferenced straight after.
    core::Node& in_panel(std::string_view name) {
        core::Node* found = panel() ? panel()->node().find_by_name(name) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::string label(core::Node& parent, std::string_view name) {
        return parent.find_by_name(name)->get<core::Label>()->text();
    }
    std::string sprite(core::Node& image) { return image.get<core::Image>()->sprite(); }
    std::vector<core::Node*> rows() {
        std::vector<core::Node*> found;
        // A row already marked for destruction is no longer part of the list, so counting it would
        // mix two openings.
        for (core::Node* child : panel()->list_content()->children())
            if (!child->destroy_pending())
                found.push_back(child);
        return found;
    }
    core::Node& player_row(int i) { return in_panel("HandCard_" + std::to_string(i)); }
    // A row counts as crowned if it has a live, active child named "Win".
    bool crowned(core::Node& row) {
        for (core::Node* child : row.children())
            if (child->name() == "Win" && child->active_self() && !child->destroy_pending())
                return true;
        return false;
    }
    // Hidden lines are left out, so the result is the action log as shown, from top to bottom.
    std::vector<std::string> detail_texts() {
        std::vector<std::string> lines;
        for (core::Node* line : in_panel("DetailsContent").children())
            if (line->active_self() && !line->destroy_pending())
                lines.push_back(line->get<core::Label>()->text());
        return lines;
    }
    // Registers the answer, opens the lobby and clicks the history button. The answer has to be in
    // place before the click, since the click is what sends the request.
    void open_history(std::string answer) {
        answers[log_endpoint] = std::move(answer);
        open();
        settle();
        // Drops what opening the lobby recorded, so the tests can compare these lists exactly with
        // what the click causes.
        busy.clear();
        sounds.clear();
        click("GameLogButton");
        settle();
    }
};

// Checks the whole way from the click to the list: sound, indicator, the request with the player's
// e-mail, then every column of every row.
TEST_F(GameLogFixture, TheHandsListNewestFirstNumberedDown) {
    data.User_WebID = "kim@example.com";
    data.clientSaveData->Card_UI_Type = 1;
    open_history(recorded("load_holdem_log.json"));
    EXPECT_EQ(sounds, std::vector<std::string>{"StartPush"});
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_FALSE(shown("MainPanel"));
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->node().active_self());
    const auto sent = calls(log_endpoint);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(*sent[0], "email"), "kim@example.com");
    const auto list = rows();
    ASSERT_EQ(list.size(), 3u);
    struct Row {
        const char* number;
        const char* date;
        const char* cards[2];
        const char* winners;
        const char* pot;
        const char* result;
        core::Color colour;
    };
    // The newest hand is on top with the highest number, and the numbers count down to 1. Results
    // carry a sign and the matching colour, and two winners are joined with " / ".
    const Row expected[] = {
        {"3", "2026-12-25T20:15:03+00:00", {"H14", "D14"}, "Kim", "10000", "+6000", LogList::won},
        {"2", "2026-12-25T20:11:40+00:00", {"C3", "H6"}, "Bob", "5000", "-2000", LogList::lost},
        {"1", "2026-12-25T20:08:12+00:00", {"S14", "C5"}, "Kim / Cleo", "6000", "+1000", LogList::won},
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        core::Node& row = *list[i];
        EXPECT_EQ(label(row, "Number"), expected[i].number);
        EXPECT_EQ(label(row, "Date"), expected[i].date);
        // The slash before the name and the extension after it make the whole file name match, so
        // no other card whose name merely contains this text can pass.
        for (int c = 0; c < 2; ++c)
            EXPECT_NE(sprite(*row.find_by_name("Card_" + std::to_string(c)))
                          .find(std::string("/") + expected[i].cards[c] + ".png"),
                      std::string::npos);
        EXPECT_EQ(label(row, "Winner"), expected[i].winners);
        EXPECT_EQ(label(row, "Pot"), expected[i].pot);
        EXPECT_EQ(label(row, "Result"), expected[i].result);
        EXPECT_EQ(row.find_by_name("Result")->get<core::Label>()->color(), expected[i].colour);
        // One above the other from the top.
        if (i > 0) {
            // The y coordinate grows upwards, so a lower row has the smaller value.
            EXPECT_LT(row.position().y, list[i - 1]->position().y);
        }
    }
    EXPECT_EQ(lobby->PrevPrimary_key, 31);
    // This is the Card_UI_Type of 1 set before opening, so the card style the list was made with
    // is remembered.
    EXPECT_EQ(lobby->PrevCard_Option, 1);
}

TEST_F(GameLogFixture, AResultOfNothingIsWhiteWithoutASign) {
    // Index 7 names the player, and the entries under key "7" supply the cards, name and result of
    // the row. Someone else wins here and the player neither gains nor loses.
    open_history(R"({"LoadHoldemLog":{"retCode":1,"GameData":[{"Primary_key":1,"GameLog":{"Index":7,
        "Time":"t","UserHandCard":{"7":["S2","S3"]},"UserName":{"7":"Kim"},"Result":{"7":0},"WinnerIndex":9,
        "EndMoney":"0","CommunityCard":[],"Detail":[]}}]}})");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(label(*rows()[0], "Result"), "0");
    EXPECT_EQ(rows()[0]->find_by_name("Result")->get<core::Label>()->color(), LogList::even);
}

// In every one of these cases the panel still opens, with no rows, and its close button works, so
// the player is not stuck without the main panel.
TEST_F(GameLogFixture, ARefusalOrSilenceLeavesAnEmptyPanelThatCloses) {
    struct Case {
        const char* what;
        const char* answer; // nullptr: never answered
    };
    const Case cases[] = {
        {"refused", R"({"LoadHoldemLog":{"retCode":-401}})"},
        {"no hands member", R"({"LoadHoldemLog":{"retCode":1}})"},
        {"the call fails", R"(not json)"},
        {"no answer in 10 s", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        silent.clear();
        // A silent endpoint gets no reply at all, unlike the "not json" case, where a reply
        // arrives that cannot be read.
        if (!c.answer)
            silent.insert(log_endpoint);
        open_history(c.answer ? c.answer : "");
        // Until the limit the indicator stays on and the panel exists but is hidden. Ten seconds
        // later it must look like the other failures.
        if (!c.answer) {
            EXPECT_EQ(busy, std::vector<bool>{true});
            EXPECT_FALSE(panel()->node().active_self());
            frames(1, 10.0);
        }
        EXPECT_EQ(busy, (std::vector<bool>{true, false}));
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(panel()->node().active_self());
        EXPECT_TRUE(rows().empty());
        EXPECT_FALSE(shown("MainPanel"));
        click("CloseButton_0");
        EXPECT_TRUE(shown("MainPanel"));
        // The main panel is back at once, but the history is destroyed with the next frame, so
        // panel() is checked after it.
        frames(1);
        EXPECT_EQ(panel(), nullptr);
    }
}

// Opens the newest recorded hand and checks the title, board, player rows and action log that are
// built from it.
TEST_F(GameLogFixture, AHandInDetail) {
    open_history(recorded("load_holdem_log.json"));
    click("LogList_0");
    // The list and the detail view take turns, each with its own close button: CloseButton_0
    // leaves the history and CloseButton_1 goes back to the list. Showing both would make it
    // unclear what closing does.
    EXPECT_FALSE(in_panel("GameLogObject").active_self());
    EXPECT_TRUE(in_panel("detailPanel").active_self());
    EXPECT_FALSE(in_panel("CloseButton_0").active_self());
    EXPECT_TRUE(in_panel("CloseButton_1").active_self());
    // The title repeats the number and date of the clicked row, which ties the details to the
    // right hand.
    EXPECT_EQ(label(panel()->node(), "LogoText"), "Date_ 3 2026-12-25T20:15:03+00:00");
    // The five community cards in the order they were dealt, matched to the children of
    // "Community" by position.
    const char* board[] = {"C2", "D7", "H9", "S11", "C4"};
    for (int k = 0; k < 5; ++k) {
        core::Node& card = *in_panel("Community").child(static_cast<std::size_t>(k));
        EXPECT_TRUE(card.active_self());
        EXPECT_NE(sprite(card).find(std::string("/") + board[k] + ".png"), std::string::npos) << k;
    }
    // Row 0 the player's own, then the shown hands by user number; the folded player is in none.
    struct PlayerRow {
        int row;
        const char* name; // nullptr: row 0 keeps its caption
        const char* cards[2];
        bool winner;
    };
    const PlayerRow players[] = {
        {0, nullptr, {"H14", "D14"}, true},
        {1, "Bob", {"S13", "C13"}, false},
        {2, "Dana", {"D12", "H12"}, false},
    };
    for (const PlayerRow& p : players) {
        SCOPED_TRACE(p.row);
        core::Node& row = player_row(p.row);
        EXPECT_TRUE(row.active_self());
        // Row 0 belongs to the player and keeps its fixed caption, so a name is checked for the
        // others only.
        if (p.name) {
            EXPECT_EQ(row.child(0)->get<core::Label>()->text(), p.name);
        }
        // Child 0 of a row is its name and the two cards follow, hence the offset of one.
        for (int c = 0; c < 2; ++c)
            EXPECT_NE(sprite(*row.child(static_cast<std::size_t>(c + 1)))
                          .find(std::string("/") + p.cards[c] + ".png"),
                      std::string::npos);
        EXPECT_EQ(crowned(row), p.winner);
        // A winner is marked twice, by the crown and by a different row picture, and the two must
        // agree.
        EXPECT_EQ(sprite(row).find("Winer") != std::string::npos, p.winner);
    }
    // Three hands were shown, so the next row must stay hidden and not appear empty.
    EXPECT_FALSE(player_row(3).active_self());
    const auto lines = detail_texts();
    // Looks for each line anywhere in the log, so the order is not checked here apart from the
    // heading below.
    for (const char* expected : {"****** Flop C2 D7 H9 ******", "Kim", " RAISE 4000", "Winner Kim 13000",
                                 "END", "+6000", "Bob", "-4000", "Cleo", "-1000"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    // The fixed line first.
    EXPECT_EQ(lines.front(), "Action log");
}

// Winners are given by user number but marked by row. Users 2, 5 and 9 showed cards and get rows
// 1, 2 and 3, user 7 is the player on row 0, and user 4 has no cards and so no row. "[2,5,7]"
// therefore crowns rows 0, 1 and 2.
TEST_F(GameLogFixture, WinnersMarkedWhereverTheySit) {
    struct Case {
        const char* what;
        const char* winners;
        std::vector<int> crowned_rows;
    };
    const Case cases[] = {
        {"three others", "[2,5,9]", {1, 2, 3}},
        {"the player among them", "[2,5,7]", {0, 1, 2}},
        {"the player alone", "7", {0}},
        {"someone not shown", "4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_history(
            std::string(R"({"LoadHoldemLog":{"retCode":1,"GameData":[{"Primary_key":1,"GameLog":{"Index":7,
            "Time":"t","CommunityCard":["S2","S3","S4"],
            "UserHandCard":{"2":["H2","H3"],"4":[],"5":["D2","D3"],"7":["C2","C3"],"9":["S5","S6"]},
            "UserName":{"2":"Ann","4":"Dee","5":"Bo","7":"Kim","9":"Cy"},
            "Result":{"2":1,"4":-1,"5":1,"7":1,"9":1},"WinnerIndex":)") +
            c.winners + R"(,"EndMoney":"4","Detail":["END"]}}]}})");
        click("LogList_0");
        std::vector<int> crowned_rows;
        // Goes through all nine rows, hidden ones included, so a crown on the wrong row is found
        // too.
        for (int r = 0; r < 9; ++r)
            if (crowned(player_row(r)))
                crowned_rows.push_back(r);
        EXPECT_EQ(crowned_rows, c.crowned_rows);
        // The rows are Ann, Bo, Cy: the player's own cards are on row 0 whoever folded below it.
        EXPECT_EQ(player_row(1).child(0)->get<core::Label>()->text(), "Ann");
        EXPECT_EQ(player_row(3).child(0)->get<core::Label>()->text(), "Cy");
        // The player's cards are listed fourth in the answer and must still end up on row 0.
        EXPECT_NE(sprite(*player_row(0).child(1)).find("/C2.png"), std::string::npos);
    }
}

// The detail view is reused for the next hand, so whatever one hand adds or changes has to be
// undone on the way back.
TEST_F(GameLogFixture, BackToTheListLeavesNothingOfTheHandForTheNext) {
    open_history(recorded("load_holdem_log.json"));
    click("LogList_0");
    // Kept to compare with the log of the second hand at the end.
    const auto first_lines = detail_texts();
    click("CloseButton_1");
    frames(1);
    EXPECT_TRUE(in_panel("GameLogObject").active_self());
    EXPECT_FALSE(in_panel("detailPanel").active_self());
    EXPECT_TRUE(in_panel("CloseButton_0").active_self());
    EXPECT_FALSE(in_panel("CloseButton_1").active_self());
    EXPECT_EQ(label(panel()->node(), "LogoText"), "[Game Log]");
    // Winners and added nodes are also held in lists on the panel. Left filled, they would carry
    // the first hand's winners and nodes into the next one.
    EXPECT_TRUE(panel()->WinnerIndex.empty());
    EXPECT_TRUE(panel()->CloneList.empty());
    for (int r = 0; r < 9; ++r) {
        EXPECT_FALSE(crowned(player_row(r))) << r;
        // Besides losing the crown, the row must get its ordinary picture back.
        EXPECT_EQ(sprite(player_row(r)).find("Winer"), std::string::npos) << r;
    }
    // The fixed first line belongs to the layout and has to survive the clearing.
    EXPECT_EQ(detail_texts(), std::vector<std::string>{"Action log"});
    // The second hand: three board cards, Bob's win, only the player's cards shown.
    click("LogList_1");
    // The first hand filled all five places. Without a reset its fourth and fifth card would still
    // lie on this three-card board.
    EXPECT_FALSE(in_panel("Community").child(3)->active_self());
    EXPECT_FALSE(in_panel("Community").child(4)->active_self());
    EXPECT_FALSE(crowned(player_row(0)));
    // Bob's row was visible for the first hand. He wins this one without showing cards, so it must
    // be hidden again.
    EXPECT_FALSE(player_row(1).active_self());
    const auto lines = detail_texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Winner Bob 5000"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Winner Kim 13000"), lines.end());
    // The second hand has the shorter log, so if the first one's lines had stayed, the total could
    // not be smaller.
    EXPECT_LT(lines.size(), first_lines.size());
}

// Nothing is kept between openings: closing destroys the panel, and the next click builds a new
// one from a new request.
TEST_F(GameLogFixture, ClosingBringsTheMainPanelBackAndTheNextOpeningAsksAgain) {
    open_history(recorded("load_holdem_log.json"));
    click("CloseButton_0");
    frames(1);
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_EQ(panel(), nullptr);
    click("GameLogButton");
    settle();
    // Two requests in all, one per opening, which shows that the list is not taken from an earlier
    // answer.
    EXPECT_EQ(calls(log_endpoint).size(), 2u);
    // Three rows and not six, so the second list was not added to the first.
    EXPECT_EQ(rows().size(), 3u);
}

} // namespace
} // namespace holdem::lobby::testing
