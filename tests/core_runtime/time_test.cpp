/*
 * Runs a fresh Time through one advance per object and reads the results back. The scale reaches
 * only the scaled delta and total, while real time and the frame count follow the raw input.
 */
#include "client/core/frame/time.h"

#include <gtest/gtest.h>

#include <limits>

namespace holdem::core {
namespace {

TEST(Time, ScaleMultipliesFrameTimeButNotRealTime) {
    Time time;
    time.set_time_scale(2);
    time.advance(0.25);
    EXPECT_DOUBLE_EQ(time.delta_time(), 0.5);
    EXPECT_DOUBLE_EQ(time.unscaled_delta_time(), 0.25);
    EXPECT_DOUBLE_EQ(time.real_time(), 0.25);
    EXPECT_DOUBLE_EQ(time.scaled_time(), 0.5);
    EXPECT_EQ(time.frame_count(), 1u);
}

TEST(Time, NegativeAndNanScalesStopTime) {
    // NaN compares false with everything, so a test for scale < 0 alone would not stop it.
    for (double scale : {-1.0, -0.001, std::numeric_limits<double>::quiet_NaN()}) {
        Time time;
        time.set_time_scale(scale);
        EXPECT_EQ(time.time_scale(), 0) << scale;
        time.advance(1);
        EXPECT_EQ(time.delta_time(), 0) << scale;
        EXPECT_EQ(time.real_time(), 1) << scale;
    }
}

TEST(Time, NegativeFrameTimeCountsAsZero) {
    Time time;
    time.advance(-3);
    EXPECT_EQ(time.unscaled_delta_time(), 0);
    EXPECT_EQ(time.real_time(), 0);
    EXPECT_EQ(time.frame_count(), 1u);
}

} // namespace
} // namespace holdem::core
