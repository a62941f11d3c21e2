/*
 * Drives an opponent seat's turn timer through simulated frames and checks the fill of its ring
 * image. The fixture seats a player and raises IsTimer, a test starts the timer with a total and
 * an elapsed time, and the frame loop then moves it on. By these expectations the fill is the
 * elapsed time over the total less 0.2 seconds. IsTimer ties timer and ring together: it drops
 * when the time runs out, and dropping it empties the ring.
 */
#include "tests/table_seats/seat_fixture.h"

namespace holdem::table {
namespace {

using testing::frame_60;

class TurnTimer : public testing::SeatTable {
protected:
    TurnTimer() {
        data.Other_Info[0] = {"alice", 3000};
        ring().OtherSet(0, 1, 2);
        ring().IsTimer = true;
    }
    OtherPlayerScript& ring() { return other(0); }
    double fill() { return ring().timerImage->fill_amount(); }
};

TEST_F(TurnTimer, ARestoredTurnStartsPartlyFull) {
    // Five of 13 seconds are already gone and the ring is full at 13 - 0.2 = 12.8, hence 5 / 12.8.
    ring().StartTimer(13, 5);
    EXPECT_DOUBLE_EQ(fill(), 5 / 12.8);
}

TEST_F(TurnTimer, TheRingIsFullAFifthOfASecondEarlyAndEndsWithTheTime) {
    ring().StartTimer(8, 0);
    run_for(7.7, 0.05);
    EXPECT_LT(fill(), 1);
    run_for(0.2, 0.05);
    EXPECT_EQ(fill(), 1) << "full from 7.8 s";
    run_for(0.05, 0.05);
    EXPECT_TRUE(ring().IsTimer) << "still running at 7.95 s";
    run_for(0.1, 0.05);
    EXPECT_FALSE(ring().IsTimer) << "time has run out";
    loop.tick(0.05);
    EXPECT_EQ(fill(), 0) << "in the frame that finds it cleared";
}

TEST_F(TurnTimer, ItRunsInRealTimeWhateverTheTimeScale) {
    loop.time().set_time_scale(0.25);
    ring().StartTimer(8, 0);
    run_for(4.0, 0.05);
    EXPECT_NEAR(fill(), 3.95 / 7.8, 1e-9) << "the ring lags a frame behind the time";
    run_for(4.2, 0.05);
    EXPECT_FALSE(ring().IsTimer);
}

TEST_F(TurnTimer, ClearingIsTimerEmptiesTheRing) {
    auto timer = ring().StartTimer(8, 0);
    run_for(1);
    ring().IsTimer = false;
    loop.tick(frame_60);
    EXPECT_EQ(fill(), 0);
    EXPECT_GE(run_to_end(timer, frame_60), 0);
}

TEST_F(TurnTimer, ANewTurnReplacesTheTimerStillRunning) {
    auto first = ring().StartTimer(2, 0);
    run_for(1.5);
    auto second = ring().StartTimer(8, 0);
    EXPECT_FALSE(first.running());
    run_for(1);
    EXPECT_TRUE(ring().IsTimer) << "the old timer's end does not end the new turn";
    EXPECT_NEAR(fill(), (1 - frame_60) / 7.8, 1e-6);
}

TEST_F(TurnTimer, ItSwitchesTheBusyIndicatorOff) {
    std::vector<bool> busy;
    auto& list = *canvas.find("PlayerMatchSFXList")->get<PlayerMatchSFXList>();
    // This seat is built by hand so that the last of its services can be a callback that records
    // into busy.
    core::Node seat("otherPlayer_0");
    testing::build_seat(seat, testing::SeatKind::Opponent);
    auto& view = seat.add<OtherPlayerScript>(SeatServices{loop, data, context, core::ref_of(list), random,
                                                          [&busy](bool shown) { busy.push_back(shown); }});
    view.IsTimer = true;
    view.StartTimer(8, 0);
    EXPECT_EQ(busy, std::vector<bool>{false});
}

TEST_F(TurnTimer, ATurnTooShortForTheEarlyFillShowsAFullRing) {
    ring().StartTimer(0.1, 0);
    // 0.1 - 0.2 is negative, so the usual division can't give this fill.
    EXPECT_EQ(fill(), 1);
}

} // namespace
} // namespace holdem::table
