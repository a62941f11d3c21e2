// The hand ledger against recorded heads-up hands (blinds 1,000/2,000, the local player in seat
// 0): the endings it tells apart, and the echo and stack faults it must catch.
#include "client/app/runtime/hand_ledger.h"
#include "tests/support/scripted/recording.h"

#include <gtest/gtest.h>

#include <functional>

namespace holdem::app {
namespace {

using test_support::Recording;
using test_support::StepKind;

constexpr int local_seat = 0;

// A recording that fails to load is reported here and returned empty, so the test goes on to fail
// its own checks instead of dereferencing nothing.
Recording recorded(const std::string& name) {
    std::string error;
    auto recording =
        test_support::load_recording(std::string(HOLDEM_AUTOPLAY_RECORDINGS) + "/" + name + ".json", error);
    EXPECT_TRUE(recording) << error;
    return recording ? *recording : Recording{};
}

// Feeds the recording's packets one a second.
void play(HandLedger& ledger, const Recording& recording) {
    // The clock advances for every step, also for kinds the ledger is not shown, so step i arrives
    // at i seconds. The tests that pass a time to running_fault() rely on this.
    double now = 0;
    for (const auto& step : recording.steps) {
        if (step.kind == StepKind::ServerSends)
            ledger.on_server(step.name, step.payload, now);
        else if (step.kind == StepKind::ClientEmits)
            ledger.on_client(step.name, step.payload, now);
        now += 1;
    }
}

// The n-th recorded packet named `name` (from 0), to be altered.
Json& nth(Recording& recording, const std::string& name, int n) {
    // The count falls only on a matching name, because && stops before n-- otherwise. With n = 1
    // the first match lowers it to 0 and the second is returned. Packets of both directions count:
    // in "showdown", "Betting" 7 is the client's raise and 8 the server's echo of it.
    for (auto& step : recording.steps)
        if (step.name == name && n-- == 0)
            return step.payload;
    ADD_FAILURE() << "no such packet " << name;
    // Gives the reference something to refer to after the failure has been recorded.
    static Json none;
    return none;
}

TEST(HandLedger, ARiverShowdownChecksEveryEchoAndTheStacks) {
    HandLedger ledger;
    ledger.set_seat(local_seat, "Beginner6.1");
    play(ledger, recorded("showdown"));
    ASSERT_TRUE(ledger.ended());
    // 100 is well past the 60 s limit on a running hand, so this shows that the limit no longer
    // applies once the hand has ended.
    EXPECT_EQ(ledger.running_fault(100), nullptr);
    EXPECT_EQ(ledger.last_stack(), 114000);
    // The stacks passed in are those the client shows; finish() compares them with the
    // "PlayersAllMoney" that the server sent at the hand's end.
    const HandRecord hand = ledger.finish({{0, 114000}, {1, 86000}});
    EXPECT_EQ(hand.fault, "");
    EXPECT_EQ(hand.ending, "GameEnd");
    EXPECT_TRUE(hand.dealt_in);
    // Asserted because the checks below index up to 3.
    ASSERT_EQ(hand.actions.size(), 4u);
    EXPECT_EQ(hand.actions[2].word, "RAISE");
    EXPECT_EQ(hand.actions[2].echo_total, 12000);
    // The check facing nothing implies the street's top, 0; the call the big blind.
    EXPECT_EQ(hand.actions[0].implied_total, 2000);
    EXPECT_EQ(hand.actions[3].implied_total, 0);
    const Json line = hand.to_json();
    EXPECT_EQ(line["ok"], true);
    EXPECT_EQ(line["PlayersAllMoney"]["0"], 114000);
    EXPECT_EQ(line["client_stacks"]["1"], 86000);
    // finish() also clears the ended hand, so the same ledger can take the next one.
    EXPECT_FALSE(ledger.ended());
}

TEST(HandLedger, TheOtherEndingsAreToldApart) {
    struct Case {
        const char* recording;
        const char* ending;
        SeatStacks stacks;
        int server_folds;
    };
    // In "timed_out_fold" the stacks lie 1,000 either side of 100,000, the small blind lost. That
    // fold was made by the server and not sent by the client, so it is counted in server_folds and
    // is no echo fault. After "opponent_leaves" only the local seat has a stack to compare.
    const Case cases[] = {
        {"allin_run_out", "AllinEnd", {{0, 0}, {1, 200000}}, 0},
        {"timed_out_fold", "FoldEnd", {{0, 99000}, {1, 101000}}, 1},
        {"opponent_leaves", "DisConnect", {{0, 102000}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recording);
        HandLedger ledger;
        ledger.set_seat(local_seat, "Beginner6.1");
        play(ledger, recorded(c.recording));
        ASSERT_TRUE(ledger.ended());
        const HandRecord hand = ledger.finish(c.stacks);
        EXPECT_EQ(hand.fault, "");
        EXPECT_EQ(hand.ending, c.ending);
        EXPECT_EQ(hand.server_folds, c.server_folds);
    }
}

TEST(HandLedger, EchoAndStackFaultsNameWhatDiffers) {
    struct Case {
        const char* what;
        std::function<void(Recording&)> alter;
        SeatStacks stacks;
        const char* fault;
    };
    // The stacks that agree with the recording's ending. A row that uses them can fail only
    // through the packets it alters.
    const SeatStacks right{{0, 114000}, {1, 86000}};
    // The short call changes both the client's packet and its echo to 1,000, so the two agree and
    // only the total implied by the street, 2,000, exposes it. The final check is echoed inside
    // "GameEnd", not in a "Betting" packet: altering its user_betchip makes the echo wrong, and
    // giving its PlayerIndex to seat 1 leaves the check without an echo. The stack rows leave the
    // betting alone and differ either in what the client shows or in what "PlayersAllMoney" lists.
    const Case cases[] = {
        {"the raise echoed as a call", [](Recording& r) { nth(r, "Betting", 8)["playerbet"] = "CALL"; },
         right, "sent RAISE 12000, echoed CALL"},
        {"a call that went out short",
         [](Recording& r) {
             nth(r, "Betting", 0)["BettingMoney"] = "1000";
             nth(r, "Betting", 1)["user_betchip"] = 1000;
         },
         right, "CALL implies a street total of 2000, echoed 1000"},
        {"a check taken as a bet", [](Recording& r) { nth(r, "GameEnd", 0)["user_betchip"] = 2000; }, right,
         "CHECK implies a street total of 0, echoed 2000"},
        {"the last check never echoed", [](Recording& r) { nth(r, "GameEnd", 0)["PlayerIndex"] = 1; }, right,
         "no echo of CHECK 0"},
        {"an echo of nothing sent", [](Recording& r) { nth(r, "Betting", 3)["PlayerIndex"] = 0; }, right,
         "an echo of CHECK for the local seat, which sent nothing"},
        {"the client's own stack",
         [](Recording&) {},
         {{0, 112000}, {1, 86000}},
         "seat 0: the client shows 112000, \"PlayersAllMoney\" 114000"},
        {"an opponent the client does not show",
         [](Recording&) {},
         {{0, 114000}},
         "seat 1 has a stack of 86000 the client does not show"},
        {"no stack for the local seat",
         [](Recording& r) {
             nth(r, "GameEnd", 0)["PlayersAllMoney"] = Json{{"1", 86000}};
         },
         right, "\"PlayersAllMoney\" lists no stack for the local seat 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded again for each case, as alter() changes the recording in place.
        Recording recording = recorded("showdown");
        c.alter(recording);
        HandLedger ledger;
        ledger.set_seat(local_seat, "Beginner6.1");
        play(ledger, recording);
        ASSERT_TRUE(ledger.ended());
        const HandRecord hand = ledger.finish(c.stacks);
        EXPECT_EQ(hand.fault, c.fault);
        EXPECT_EQ(hand.to_json()["ok"], false);
    }
}

TEST(HandLedger, ABetAndARaiseAreOneWord) {
    // The big blind's option reads "BET" on the client; the server names it a raise.
    for (const auto& [sent, echoed] : {std::pair{"BET", "RAISE"}, std::pair{"RAISE", "BET"}}) {
        Recording recording = recorded("showdown");
        nth(recording, "Betting", 7)["BettingType"] = sent;
        nth(recording, "Betting", 8)["playerbet"] = echoed;
        HandLedger ledger;
        ledger.set_seat(local_seat, "Beginner6.1");
        play(ledger, recording);
        EXPECT_EQ(ledger.finish({{0, 114000}, {1, 86000}}).fault, "") << sent << " echoed " << echoed;
    }
}

TEST(HandLedger, AnEchoFaultShowsWhileTheHandRuns) {
    Recording recording = recorded("showdown");
    // "Betting" 1 is the echo of the client's opening call, "Betting" 0.
    nth(recording, "Betting", 1)["playerbet"] = "RAISE";
    // Keeps the steps at 0 to 4 s, enough to hold the altered echo but not the ending. The fault
    // must therefore come from running_fault(), without waiting for finish().
    recording.steps.resize(5);
    HandLedger ledger;
    ledger.set_seat(local_seat, "Beginner6.1");
    play(ledger, recording);
    ASSERT_TRUE(ledger.in_hand());
    ASSERT_NE(ledger.running_fault(6), nullptr);
    EXPECT_EQ(*ledger.running_fault(6), "sent CALL 2000, echoed RAISE");
}

TEST(HandLedger, AHandNotEndedWithinAMinuteIsAFault) {
    Recording recording = recorded("showdown");
    // Keeps the steps at 0 to 7 s, so the hand starts but no ending arrives.
    recording.steps.resize(8);
    HandLedger ledger;
    ledger.set_seat(local_seat, "Beginner6.1");
    play(ledger, recording);
    // The limit must be exceeded, not just reached: the hand began at 0 s, so 60 is still in time
    // and 60.5 is not.
    EXPECT_EQ(ledger.running_fault(60), nullptr);
    ASSERT_NE(ledger.running_fault(60.5), nullptr);
    EXPECT_EQ(*ledger.running_fault(61), "the hand has not ended within 60 s");
}

TEST(HandLedger, AHandRunningWhenSeatedEndsWithoutTheSeatDealtIn) {
    Recording recording = recorded("showdown");
    HandLedger ledger;
    ledger.set_seat(local_seat, "Beginner6.1");
    Json& ending = nth(recording, "GameEnd", 0);
    // Names the other seat, since an ending that carried the local seat's action would count as an
    // echo of something never sent.
    ending["PlayerIndex"] = 1;
    // The ending is the only packet fed in, as for a client that sits down while a hand is already
    // being played.
    ledger.on_server("GameEnd", ending, 5);
    ASSERT_TRUE(ledger.ended());
    const HandRecord hand = ledger.finish({{0, 114000}, {1, 86000}});
    EXPECT_FALSE(hand.dealt_in);
    EXPECT_EQ(hand.fault, "");
    // The next hand is numbered on.
    play(ledger, recorded("timed_out_fold"));
    // The hand it was not dealt into took number 1, although it had no actions to check.
    EXPECT_EQ(ledger.finish({{0, 99000}, {1, 101000}}).number, 2);
}

} // namespace
} // namespace holdem::app
