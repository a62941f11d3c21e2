// The attendance board: built the first time it shows, today's claim only once the server confirms
// it, the claim's animation, and the way from the board to the news.
#include "client/core/scene/components/skeletal_animation.h"
#include "client/lobby/lobby_attendance.h"
#include "tests/lobby_screen/lobby_fixture.h"

namespace holdem::lobby::testing {
namespace {

constexpr const char* claim_endpoint = "Login/ProcessAttendance.php";
constexpr int cells = 7;

// Reads the board's state from the scene nodes, as a player would see it, so the tests do not
// depend on how Lobby_Attendance keeps its data.
struct AttendanceFixture : LobbyFixture {
    // Nodes are named from Day_1, while the tests count cells from 0.
    core::Node& cell(int i) { return node("Day_" + std::to_string(i + 1)); }
    // A stamp shows when both the cell's second child and that node's first child are active; a
    // missing node counts as not stamped.
    bool stamped(int i) {
        core::Node* stamp = cell(i).child(1);
        return stamp && stamp->active_self() && stamp->child(0) && stamp->child(0)->active_self();
    }
    std::vector<int> stamped_cells() {
        std::vector<int> found;
        for (int i = 0; i < cells; ++i)
            if (stamped(i))
                found.push_back(i);
        return found;
    }
    // The cell the claim button sits in; -1 when it is hidden.
    int claim_cell() {
        // There is one claim button, and its parent tells which day it offers. -2 means it is
        // visible but in none of the seven cells, so that case cannot pass for a hidden button.
        core::Node& button = node("ToDay");
        if (!button.active_self())
            return -1;
        for (int i = 0; i < cells; ++i)
            if (button.parent() == &cell(i))
                return i;
        return -2;
    }
    // Needs an opened lobby whose attendance board exists, since the pointer is dereferenced at
    // once.
    Lobby_Attendance& board() { return *lobby->attendance(); }
};

TEST_F(AttendanceFixture, TheBoardStampsThePastDaysAndOffersToday) {
    struct Case {
        const char* what;
        int attendance;
        int count;
        std::vector<int> stamps;
        int claim;
        int attendance_after;
    };
    // AttendanceCount is the number of past days stamped, so it is also the index of today's cell.
    // Attendance 1 or -1 leaves today open and 0 means it is claimed: with a count of 3, cell 3 is
    // either offered or stamped as the fourth. Building the board turns 1 into -1 and leaves the
    // other two values alone.
    const Case cases[] = {
        {"day four unclaimed", 1, 3, {0, 1, 2}, 3, -1},
        {"day four claimed", 0, 3, {0, 1, 2, 3}, -1, 0},
        {"a later lobby, still unclaimed", -1, 3, {0, 1, 2}, 3, -1},
        {"the first day", 1, 0, {}, 0, -1},
        {"the last day", 1, 6, {0, 1, 2, 3, 4, 5}, 6, -1},
        {"a count past the last cell addresses none", 1, 9, {0, 1, 2, 3, 4, 5, 6}, -1, -1},
        {"a negative count", 1, -2, {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data.Attendance = c.attendance;
        data.AttendanceCount = c.count;
        open();
        // Not every case shows the board on opening, so the button is clicked to bring it up in
        // all of them.
        click("AttendanceButton");
        EXPECT_TRUE(shown("Attendance"));
        EXPECT_EQ(stamped_cells(), c.stamps);
        EXPECT_EQ(claim_cell(), c.claim);
        EXPECT_EQ(data.Attendance, c.attendance_after);
    }
}

TEST_F(AttendanceFixture, TheBoardIsBuiltOnceASceneWhateverComesLater) {
    data.Attendance = 1;
    data.AttendanceCount = 2;
    open();
    // Shown at opening: day three offered.
    ASSERT_TRUE(shown("Attendance"));
    EXPECT_EQ(claim_cell(), 2);
    click("AttendanceClose");
    data.AttendanceCount = 5;
    click("AttendanceButton");
    // The count has gone from 2 to 5 in the meantime, but the cells still show what they were
    // built from.
    EXPECT_EQ(claim_cell(), 2);
    EXPECT_EQ(stamped_cells(), (std::vector<int>{0, 1}));
}

// Money, stamp and button may change on a retCode of 1 under the expected operation name and on
// nothing else. Each case reopens the lobby with the same starting values.
TEST_F(AttendanceFixture, AClaimCountsOnlyWhenTheServerConfirmsIt) {
    struct Case {
        const char* what;
        const char* answer; // nullptr: the call fails; "" never answered
        std::int64_t money_after;
        bool claimed;
    };
    const Case cases[] = {
        {"confirmed", R"({"process_Attendance":{"retCode":1,"Reward":50000}})", 1'050'000, true},
        {"claimed before", R"({"process_Attendance":{"retCode":-1}})", 1'000'000, false},
        {"an answer without the operation", R"({"other":{"retCode":1,"Reward":50000}})", 1'000'000, false},
        {"the call fails", nullptr, 1'000'000, false},
        {"no answer within 10 s", "", 1'000'000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case set up, or an old answer or silence would decide this one.
        answers.erase(claim_endpoint);
        silent.clear();
        if (c.answer && *c.answer)
            answers[claim_endpoint] = c.answer;
        if (c.answer && !*c.answer)
            silent.insert(claim_endpoint);
        data.Attendance = 1;
        data.AttendanceCount = 3;
        data.User_Total_Money = 1'000'000;
        open();
        // Opening the lobby can leave entries of its own, so the records are emptied to hold just
        // what the claim causes.
        busy.clear();
        sounds.clear();
        click("ToDay");
        EXPECT_EQ(sounds, std::vector<std::string>{"Push"});
        EXPECT_EQ(busy, std::vector<bool>{true});
        frames(5);
        if (c.answer && !*c.answer) {
            // Still waiting: nothing yet, the indicator on.
            EXPECT_EQ(busy, std::vector<bool>{true});
            // One step of ten seconds takes the request to its time limit; after that the wait
            // must end like any failed call.
            frames(1, 10.0);
        }
        // The indicator goes on once and off once however the call ends, so a failure cannot leave
        // the screen blocked.
        EXPECT_EQ(busy, (std::vector<bool>{true, false}));
        const auto sent = calls(claim_endpoint);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(field(*sent[0], "uuid"), "uuid-7");
        EXPECT_EQ(data.User_Total_Money, c.money_after);
        // 0 marks today as claimed. Otherwise the value stays at the -1 that building the board
        // gave it.
        EXPECT_EQ(data.Attendance, c.claimed ? 0 : -1);
        // Gives the claim animation time to end, since the button disappears and the stamp appears
        // after it and not on the answer.
        frames(3, 1.0);
        // A refused or unanswered claim keeps its button and stamps nothing; a retry is safe.
        EXPECT_EQ(claim_cell(), c.claimed ? -1 : 3);
        EXPECT_EQ(stamped(3), c.claimed);
        // Emptied so that the next case again finds exactly one claim request.
        http.requests.clear();
    }
}

// Follows a confirmed claim in time: the animation starts, input is ignored while it runs, the
// stamp comes at its end, and closing the board then leads to the news. testNews goes from 1 to 2
// on closing and to 3 once the news panel shows.
TEST_F(AttendanceFixture, TheClaimPlaysItsAnimationAndTheBoardWaitsForIt) {
    answers[claim_endpoint] = R"({"process_Attendance":{"retCode":1,"Reward":20000}})";
    data.Attendance = 1;
    data.AttendanceCount = 1;
    data.testNews = 1;
    open();
    core::Node& button = node("ToDay");
    core::Node& opening = *button.find_by_name("Opening");
    auto* skeleton = opening.get<core::SkeletalAnimation>();
    ASSERT_NE(skeleton, nullptr);
    // The length is read from the clip, so the timing below still holds if the animation is
    // changed.
    const double duration = skeleton->clips().front().duration;
    click("ToDay");
    frames(2);
    EXPECT_TRUE(board().IsAni);
    // The button's normal picture gives way to the opening animation.
    EXPECT_FALSE(button.child(0)->active_self());
    EXPECT_TRUE(opening.active_self());
    EXPECT_EQ(skeleton->current_clip(), skeleton->clips().front().name);
    // Closing while it plays does nothing; neither does a second click.
    click("AttendanceClose");
    EXPECT_TRUE(shown("Attendance"));
    // An ignored close must not move the news on either, or the news could open over a board that
    // is still up.
    EXPECT_EQ(data.testNews, 1);
    click("ToDay");
    EXPECT_EQ(calls(claim_endpoint).size(), 1u);
    // Stops just short of the end to show that the stamp is still missing. The next step of 0.2
    // seconds crosses the end.
    frames(1, duration - 0.1);
    EXPECT_TRUE(board().IsAni);
    EXPECT_FALSE(stamped(1));
    frames(1, 0.2);
    EXPECT_FALSE(board().IsAni);
    EXPECT_FALSE(button.active_self());
    EXPECT_TRUE(stamped(1));
    click("AttendanceClose");
    EXPECT_FALSE(shown("Attendance"));
    EXPECT_EQ(data.testNews, 2);
    // Closing just sets the next news step; the panel itself appears with the following frame.
    frames(1);
    EXPECT_TRUE(shown("NewsPanel"));
    EXPECT_EQ(data.testNews, 3);
}

// Here no answer has come, so it is the pending claim and not the animation that has to block the
// second click.
TEST_F(AttendanceFixture, AClickWhileTheClaimIsOutAsksOnce) {
    silent.insert(claim_endpoint);
    data.Attendance = 1;
    data.AttendanceCount = 0;
    open();
    click("ToDay");
    frames(2);
    EXPECT_TRUE(board().claiming());
    click("ToDay");
    EXPECT_EQ(calls(claim_endpoint).size(), 1u);
}

// Opening a second layout must not leave the handler of the first one connected. If it did, one
// click would send two requests and could pay the reward twice.
TEST_F(AttendanceFixture, TheBoardOfANewLayoutHasOneClaimHandler) {
    answers[claim_endpoint] = R"({"process_Attendance":{"retCode":1,"Reward":10000}})";
    data.Attendance = 1;
    data.AttendanceCount = 0;
    open("V_Lobby");
    open("H_Lobby");
    frames(1);
    // Shown at the first opening only; the board button builds it here, with today unclaimed.
    EXPECT_FALSE(shown("Attendance"));
    click("AttendanceButton");
    // Starting from zero, the balance at the end is the reward itself, so 10000 shows it was added
    // once.
    data.User_Total_Money = 0;
    click("ToDay");
    frames(5);
    EXPECT_EQ(calls(claim_endpoint).size(), 1u);
    EXPECT_EQ(data.User_Total_Money, 10000);
}

} // namespace
} // namespace holdem::lobby::testing
