/*
 * Checks the retry delay sequence with a fixed random source in place of a real one, so each delay
 * can be compared with an exact number.
 */
#include "client/net/socketio/backoff.h"

#include <gtest/gtest.h>

#include <vector>

namespace holdem::net {
namespace {

TEST(Backoff, DoublesFromOneSecondUpToFive) {
    Backoff backoff({}, [] { return 0.0; }); // 0 draws no deviation
    std::vector<double> delays;
    for (int i = 0; i < 6; ++i)
        delays.push_back(backoff.next_delay());
    EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 5, 5, 5}));
    EXPECT_EQ(backoff.attempts(), 6u);
    backoff.reset();
    EXPECT_EQ(backoff.next_delay(), 1.0);
}

TEST(Backoff, JitterSpreadsByHalfEitherWay) {
    struct Case {
        double random;
        double first_delay;
    };
    // Even tenths shorten, odd tenths lengthen, by random * 0.5 of the delay.
    for (const auto& c :
         {Case{0.0, 1.0}, Case{0.2, 0.9}, Case{0.5, 1.25}, Case{0.99, 1.495}, Case{0.8, 0.6}}) {
        // For 0.99 the tenth is 9, which is odd, so 1 + 0.99 * 0.5 = 1.495.
        Backoff backoff({}, [&] { return c.random; });
        EXPECT_DOUBLE_EQ(backoff.next_delay(), c.first_delay) << c.random;
    }
}

// A draw of 0.5 lengthens, so 5 would become 6.25 if the cap did not also apply after the jitter.
TEST(Backoff, StaysCappedAfterManyAttempts) {
    Backoff backoff({}, [] { return 0.5; });
    double last = 0;
    for (int i = 0; i < 5000; ++i)
        last = backoff.next_delay();
    EXPECT_EQ(last, 5.0);
}

} // namespace
} // namespace holdem::net
