/*
 * Pins down the order in which the frame loop runs work. Other threads post to the Inbox, and
 * tick() on the test thread drains it, runs the subscribed updates and then the edits deferred to
 * the frame end. Handlers append to a local vector or counter, and the tests compare that record
 * with the expected order after one or more ticks.
 */
#include "client/core/frame/frame_loop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace holdem::core {
namespace {

// The posts alternate between lanes, and web items are numbered from 10. Plain arrival order would
// give 10, 1, 11, 2, so the result shows the lane taking priority over the time of posting.
TEST(Inbox, RealtimeLaneDrainsBeforeWebLaneEachInArrivalOrder) {
    Inbox inbox;
    std::vector<int> order;
    inbox.post(InboxLane::Web, [&] { order.push_back(10); });
    inbox.post(InboxLane::Realtime, [&] { order.push_back(1); });
    inbox.post(InboxLane::Web, [&] { order.push_back(11); });
    inbox.post(InboxLane::Realtime, [&] { order.push_back(2); });
    inbox.drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 10, 11}));
}

// A drain handles what was queued when it began. Otherwise an item that posts itself again could
// keep one frame from ever ending.
TEST(Inbox, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    Inbox inbox;
    int runs = 0;
    inbox.post(InboxLane::Realtime, [&] {
        ++runs;
        inbox.post(InboxLane::Realtime, [&] { ++runs; });
    });
    inbox.drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(inbox.pending(), 1u);
    inbox.drain();
    EXPECT_EQ(runs, 2);
}

// Each producer thread posts a numbered series; per thread and lane the frame thread must see
// the series in order, with realtime items of a drain ahead of its web items.
TEST(Inbox, OrderPerThreadIsKeptUnderConcurrentPosting) {
    constexpr int threads = 4;
    constexpr int per_thread = 2000;
    FrameLoop loop;
    struct Seen {
        InboxLane lane;
        int thread;
        int number;
    };
    // There is no lock on this vector because producers only pass a reference on; the push_back
    // runs inside tick() on this thread.
    std::vector<Seen> seen;
    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t) {
        producers.emplace_back([&loop, &seen, t] {
            for (int n = 0; n < per_thread; ++n) {
                // Every third number goes to the web lane, so each thread sends 667 web and 1,333
                // realtime items, mixed together.
                const InboxLane lane = (n % 3 == 0) ? InboxLane::Web : InboxLane::Realtime;
                // The values are captured by copy, as the producer has moved on to other numbers
                // by the time this runs.
                loop.inbox().post(lane, [&seen, lane, t, n] { seen.push_back({lane, t, n}); });
            }
        });
    }
    std::vector<std::size_t> drain_ends;
    // Ticks while the producers are still posting, and notes the size after each tick, so each
    // entry marks where one drain ended.
    while (seen.size() < static_cast<std::size_t>(threads * per_thread)) {
        loop.tick(0.016);
        drain_ends.push_back(seen.size());
        // The cap keeps a lost item from hanging the test; the count check below then reports it.
        if (drain_ends.size() > 1000000)
            break;
    }
    // Joining comes before the ASSERT, which may return early: destroying a thread that is still
    // joinable ends the process.
    for (auto& producer : producers)
        producer.join();
    loop.tick(0.016);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(threads * per_thread));

    // Starting at -1 lets number 0 pass, and the strict comparison catches repeats as well as
    // swaps. The lanes are tracked apart because realtime number 1 may rightly overtake web number
    // 0 of the same thread.
    std::vector<int> last_realtime(threads, -1);
    std::vector<int> last_web(threads, -1);
    for (const auto& item : seen) {
        auto& last = item.lane == InboxLane::Realtime ? last_realtime : last_web;
        EXPECT_GT(item.number, last[static_cast<std::size_t>(item.thread)]);
        last[static_cast<std::size_t>(item.thread)] = item.number;
    }
    std::size_t begin = 0;
    for (std::size_t end : drain_ends) {
        // Resets for each drain, since realtime items may follow web items of an earlier drain.
        bool web_started = false;
        for (std::size_t i = begin; i < end; ++i) {
            if (seen[i].lane == InboxLane::Web)
                web_started = true;
            else
                EXPECT_FALSE(web_started) << "realtime item after a web item in one drain";
        }
        begin = end;
    }
}

TEST(FrameLoop, UpdatesRunInOrderAndStopWithTheirSubscription) {
    FrameLoop loop;
    std::vector<int> order;
    auto first = loop.add_update([&] { order.push_back(1); });
    auto second = loop.add_update([&] { order.push_back(2); });
    loop.tick(0.1);
    first.reset();
    loop.tick(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

// The handler goes on using its captures after it has removed itself, so the loop must keep a
// running handler alive until it returns. An update added during a frame first runs in the next
// one.
TEST(FrameLoop, UpdateAddedOrRemovedDuringAFrame) {
    FrameLoop loop;
    int added_runs = 0;
    int self_removing_runs = 0;
    Subscription added;
    Subscription self_removing;
    self_removing = loop.add_update([&] {
        ++self_removing_runs;
        self_removing.reset();
        added = loop.add_update([&] { ++added_runs; });
    });
    loop.tick(0.1);
    EXPECT_EQ(added_runs, 0);
    loop.tick(0.1);
    EXPECT_EQ(self_removing_runs, 1);
    EXPECT_EQ(added_runs, 1);
}

// A single tick must run the nested edit too, so the end of the frame repeats until no deferred
// work is left.
TEST(FrameLoop, DeferredEditsRunAtFrameEndIncludingOnesTheyDefer) {
    FrameLoop loop;
    std::vector<std::string> order;
    auto update = loop.add_update([&] {
        order.push_back("update");
        loop.defer_to_frame_end([&] {
            order.push_back("edit");
            loop.defer_to_frame_end([&] { order.push_back("nested edit"); });
        });
    });
    loop.tick(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "edit", "nested edit"}));
}

// pressed and released last for one tick, while held stays on from press to release, also across
// the move. The pointer is copied inside an update, so the test sees what frame code sees.
TEST(FrameLoop, PointerEdgesLastOneFrame) {
    FrameLoop loop;
    loop.input().press({10, 20});
    Pointer during;
    auto update = loop.add_update([&] { during = loop.input().pointer(); });
    loop.tick(0.1);
    EXPECT_TRUE(during.pressed);
    EXPECT_TRUE(during.held);
    EXPECT_EQ(during.position, (Vec2{10, 20}));
    loop.input().move({30, 40});
    loop.tick(0.1);
    EXPECT_FALSE(during.pressed);
    EXPECT_TRUE(during.held);
    loop.input().release({35, 45});
    loop.tick(0.1);
    EXPECT_TRUE(during.released);
    EXPECT_FALSE(during.held);
    loop.tick(0.1);
    EXPECT_FALSE(during.released);
}

// Loops nest like a stack: destroying the inner one makes the outer one current again.
TEST(FrameLoop, CurrentIsTheNewestLiveLoop) {
    FrameLoop outer;
    EXPECT_EQ(FrameLoop::current(), &outer);
    {
        FrameLoop inner;
        EXPECT_EQ(FrameLoop::current(), &inner);
    }
    EXPECT_EQ(FrameLoop::current(), &outer);
}

} // namespace
} // namespace holdem::core
