/*
 * Runs coroutine sequences on a FrameLoop and checks in which frame each step happens. Starting a
 * sequence through a SequenceOwner runs it at once up to its first real wait, and each tick then
 * moves time on and resumes what is due. A Journal stamps every step with the frame number, so
 * timing is checked by comparing lists of strings. The coroutine lambdas get their state as
 * parameters, never as captures, because the lambda object dies with the start statement while the
 * coroutine lives on.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/frame/sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace holdem::core {
namespace {

// Records the frame at which each step of a sequence ran.
struct Journal {
    FrameLoop& loop;
    std::vector<std::string> entries;
    // A step before the first tick is stamped 0 and one during the third tick is stamped 3, as in
    // "done@3".
    void note(const std::string& what) {
        entries.push_back(what + "@" + std::to_string(loop.time().frame_count()));
    }
};

// The journal is held by reference across the wait, so it must outlive the sequence. The tests
// declare it before the owner, which is therefore destroyed first and stops what is still waiting.
Sequence waits_seconds(Journal& journal, double seconds) {
    journal.note("start");
    co_await wait_seconds(seconds);
    journal.note("done");
}

Sequence waits_real_seconds(Journal& journal, double seconds) {
    journal.note("start");
    co_await wait_real_seconds(seconds);
    journal.note("done");
}

TEST(Sequence, StartRunsUpToTheFirstWait) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    auto handle = owner.start(waits_seconds(journal, 1));
    EXPECT_EQ(journal.entries, std::vector<std::string>{"start@0"});
    EXPECT_TRUE(handle.running());
}

// A tick adds frame_time * time_scale to the scaled clock, and the wait is measured on that clock.
struct TimedCase {
    const char* name;
    double wait;
    double frame_time;
    double time_scale;
    int frames_to_finish; // -1: still waiting after 20 frames
};

class TimedWaits : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TimedWaits, FinishInTheExpectedFrame) {
    const auto& c = GetParam();
    FrameLoop loop;
    loop.time().set_time_scale(c.time_scale);
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    auto handle = owner.start(waits_seconds(journal, c.wait));
    // A wait of zero or less finishes inside start(), before any tick, and counts as frame 0.
    int finished_at = handle.running() ? -1 : 0;
    for (int frame = 1; frame <= 20 && finished_at < 0; ++frame) {
        loop.tick(c.frame_time);
        if (!handle.running())
            finished_at = frame;
    }
    EXPECT_EQ(finished_at, c.frames_to_finish);
}

// A wait of 0.11 is not over after one frame of 0.1, so it ends in frame 2. At double speed each
// frame counts 0.2, so 1 second takes 5 frames. With scale 0 nothing is added and the wait never
// ends, yet a zero wait still completes because it needs no time. The names become test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, TimedWaits,
                         ::testing::Values(TimedCase{"zero_completes_at_once", 0, 0.1, 1, 0},
                                           TimedCase{"negative_completes_at_once", -2, 0.1, 1, 0},
                                           TimedCase{"exact_sum_of_frames", 0.3, 0.1, 1, 3},
                                           TimedCase{"one_long_frame", 0.3, 1, 1, 1},
                                           TimedCase{"just_over_a_frame", 0.11, 0.1, 1, 2},
                                           TimedCase{"double_speed", 1, 0.1, 2, 5},
                                           TimedCase{"scale_zero_never_ends", 0.5, 0.1, 0, -1},
                                           TimedCase{"negative_scale_is_zero", 0.5, 0.1, -1, -1},
                                           TimedCase{"zero_wait_at_scale_zero", 0, 0.1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sequence, RealSecondsIgnoreTheTimeScale) {
    FrameLoop loop;
    loop.time().set_time_scale(0);
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    // The returned handle is dropped, which does not stop the sequence: the owner keeps it going.
    owner.start(waits_real_seconds(journal, 0.2));
    loop.tick(0.1);
    loop.tick(0.1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"start@0", "done@2"}));
}

TEST(Sequence, TimeScaleChangeMidWaitAppliesFromThatFrame) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    auto handle = owner.start(waits_seconds(journal, 1));
    loop.tick(0.5);
    // Half of the second has passed by now. The five frames at scale 0 add nothing, and one more
    // frame of 0.5 at scale 1 completes the wait.
    loop.time().set_time_scale(0);
    for (int i = 0; i < 5; ++i)
        loop.tick(0.5);
    EXPECT_TRUE(handle.running());
    loop.time().set_time_scale(1);
    loop.tick(0.5);
    EXPECT_FALSE(handle.running());
}

Sequence frame_steps(Journal& journal) {
    journal.note("a");
    co_await next_frame();
    journal.note("b");
    co_await end_of_frame();
    journal.note("c");
    // This wait is asked for during the end of frame 1, so it means the end of the next frame, not
    // the one in progress. That is why "d" lands in frame 2 while "c" still fell in frame 1.
    co_await end_of_frame();
    journal.note("d");
    co_await next_frame();
    journal.note("e");
}

TEST(Sequence, NextFrameAndEndOfFrame) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    owner.start(frame_steps(journal));
    for (int i = 0; i < 4; ++i)
        loop.tick(0.016);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a@0", "b@1", "c@1", "d@2", "e@3"}));
}

TEST(Sequence, EndOfFrameRunsAfterUpdates) {
    FrameLoop loop;
    std::vector<std::string> order;
    // The result is kept in a variable so that the update stays registered for the length of the
    // test.
    auto update = loop.add_update([&] { order.push_back("update"); });
    SequenceOwner owner{loop};
    owner.start([](std::vector<std::string>& out) -> Sequence {
        co_await next_frame();
        out.push_back("sequence");
        co_await end_of_frame();
        out.push_back("end of frame");
    }(order));
    // Posted last but run first: a tick empties the inbox, resumes waiting sequences, calls the
    // updates and then handles the end-of-frame waits.
    loop.inbox().post(InboxLane::Web, [&] { order.push_back("inbox"); });
    loop.tick(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"inbox", "sequence", "update", "end of frame"}));
}

TEST(Sequence, WaitUntilChecksAtOnceThenEveryFrame) {
    FrameLoop loop;
    bool flag = true;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    owner.start([](Journal& j, bool& f) -> Sequence {
        // The flag is already true, so the sequence goes on without suspending and "first" is
        // noted in frame 0.
        co_await wait_until([&f] { return f; });
        j.note("first");
        f = false;
        // The flag is false at this check and in frames 1 and 2. It is set before the third tick,
        // which resumes the sequence.
        co_await wait_until([&f] { return f; });
        j.note("second");
    }(journal, flag));
    EXPECT_EQ(journal.entries, std::vector<std::string>{"first@0"});
    loop.tick(0.1);
    loop.tick(0.1);
    flag = true;
    loop.tick(0.1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"first@0", "second@3"}));
}

// The name is taken by value so that the coroutine holds its own copy, which is still valid after
// the wait.
Sequence child(Journal& journal, std::string name, double seconds) {
    journal.note(name + " begins");
    co_await wait_seconds(seconds);
    journal.note(name + " ends");
}

Sequence parent(Journal& journal) {
    journal.note("parent begins");
    co_await child(journal, "first", 0.1);
    // The second child begins only when the first has ended. Its zero wait does not suspend, so it
    // and the rest of the parent all run in frame 1.
    co_await child(journal, "second", 0);
    journal.note("parent ends");
}

TEST(Sequence, AwaitingAChildRunsItToItsEnd) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    auto handle = owner.start(parent(journal));
    loop.tick(0.1);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"parent begins@0", "first begins@0", "first ends@1",
                                        "second begins@1", "second ends@1", "parent ends@1"}));
}

TEST(Sequence, StoppingAParentStopsTheChildItAwaits) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    auto handle = owner.start(parent(journal));
    // Only the parent's handle is held here. The child has no handle of its own, and stopping the
    // parent must also take it out of the scheduler, which the count of 0 confirms.
    handle.stop();
    for (int i = 0; i < 5; ++i)
        loop.tick(0.1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"parent begins@0", "first begins@0"}));
    EXPECT_EQ(loop.scheduler().running_count(), 0u);
}

TEST(Sequence, StoppedSequenceNeverResumes) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    auto handle = owner.start(waits_seconds(journal, 0.1));
    loop.tick(0.05);
    handle.stop();
    EXPECT_FALSE(handle.running());
    // This tick is far longer than the time left, so the sequence would have finished here had it
    // still been waiting.
    loop.tick(1);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"start@0"});
    handle.stop(); // a second stop is harmless
}

TEST(Sequence, AwaitingAnotherSequenceResumesWhenItFinishesOrStops) {
    for (bool stop_it : {false, true}) {
        FrameLoop loop;
        Journal journal{loop, {}};
        SequenceOwner owner{loop};
        auto awaited = owner.start(waits_seconds(journal, 0.2));
        // Both ways end in frame 2. Unstopped, the awaited sequence finishes after 0.2 seconds and
        // the waiter resumes in that same frame. Stopped between the ticks, it never notes "done",
        // and the waiter resumes in the next tick.
        auto waiter = owner.start([](Journal& j, SequenceHandle other) -> Sequence {
            co_await other;
            j.note("waiter resumed");
        }(journal, awaited));
        loop.tick(0.1);
        if (stop_it)
            awaited.stop();
        loop.tick(0.1);
        EXPECT_FALSE(waiter.running()) << stop_it;
        const std::string expected_last = "waiter resumed@2";
        EXPECT_EQ(journal.entries.back(), expected_last) << stop_it;
    }
}

TEST(Sequence, AwaitingAFinishedOrEmptyHandleDoesNotSuspend) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    auto finished = owner.start(waits_seconds(journal, 0));
    ASSERT_FALSE(finished.running());
    // Neither the finished handle nor the default-made one has anything to wait for, so the whole
    // body runs inside start() and is noted in frame 0.
    owner.start([](Journal& j, SequenceHandle done, SequenceHandle empty) -> Sequence {
        co_await done;
        co_await empty;
        j.note("went on");
    }(journal, finished, SequenceHandle{}));
    EXPECT_EQ(journal.entries.back(), "went on@0");
}

TEST(Sequence, AwaitingItselfDoesNotHang) {
    FrameLoop loop;
    SequenceOwner owner{loop};
    // The handle exists only after start() returns, so the sequence reads it through shared
    // storage. Its first wait makes sure that the handle has been stored by then.
    auto self = std::make_shared<SequenceHandle>();
    bool went_on = false;
    *self = owner.start([](std::shared_ptr<SequenceHandle> me, bool& done) -> Sequence {
        co_await next_frame();
        // Waiting for its own end could never succeed, so this await must not suspend. The single
        // tick below is enough to reach the last line.
        co_await *me;
        done = true;
    }(self, went_on));
    loop.tick(0.1);
    EXPECT_TRUE(went_on);
}

TEST(Sequence, SeveralSequencesPerOwnerAndStopAll) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    owner.start(waits_seconds(journal, 1));
    owner.start(waits_seconds(journal, 2));
    EXPECT_EQ(owner.running_count(), 2u);
    owner.stop_all();
    EXPECT_EQ(owner.running_count(), 0u);
    // Five seconds would have ended both waits, so a missing "done" shows that both sequences were
    // stopped.
    loop.tick(5);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"start@0", "start@0"}));
}

TEST(Sequence, DestroyingTheOwnerStopsItsSequences) {
    FrameLoop loop;
    Journal journal{loop, {}};
    auto owner = std::make_unique<SequenceOwner>(loop);
    owner->start(waits_seconds(journal, 0.1));
    owner.reset();
    loop.tick(1);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"start@0"});
}

// The owner is destroyed by its own sequence: the sequence must end at its next wait.
TEST(Sequence, OwnerDestroyedFromInsideItsOwnSequence) {
    FrameLoop loop;
    Journal journal{loop, {}};
    auto owner = std::make_unique<SequenceOwner>(loop);
    // The owner is passed as a reference to the test's own pointer, so the sequence can destroy
    // the very object that is running it.
    auto handle = owner->start([](Journal& j, std::unique_ptr<SequenceOwner>& mine) -> Sequence {
        co_await next_frame();
        // The body is executing at this moment and cannot be cut off in the middle. It carries on
        // to its next co_await, so "after reset" is still noted and the journal must still be
        // valid.
        mine.reset();
        j.note("after reset");
        co_await next_frame();
        j.note("must not run");
    }(journal, owner));
    loop.tick(0.1);
    loop.tick(0.1);
    EXPECT_EQ(owner, nullptr);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(journal.entries, std::vector<std::string>{"after reset@1"});
}

TEST(Sequence, StoppedFromInsideEvenWithZeroWaitsDoesNotRunOn) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    auto self = std::make_shared<SequenceHandle>();
    *self = owner.start([](Journal& j, std::shared_ptr<SequenceHandle> me) -> Sequence {
        co_await next_frame();
        me->stop();
        // A zero wait normally goes straight on without suspending. After a stop it must still end
        // the sequence here, or code past the wait would run.
        co_await wait_seconds(0);
        j.note("must not run");
    }(journal, self));
    loop.tick(0.1);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(self->running());
}

// The parameter is a second owner of the shared value, kept in the child's own coroutine frame for
// as long as the child waits.
Sequence child_that_waits_forever(std::shared_ptr<int> held) {
    co_await wait_until([] { return false; });
    (void)held;
}

TEST(Sequence, LocalsAreReleasedWhenStopped) {
    FrameLoop loop;
    auto token = std::make_shared<int>(7);
    // The shared pointer is moved into the sequence further down, so from then on only the frames
    // of the parent and the child keep the value alive. The weak pointer expires only if stopping
    // destroys both.
    std::weak_ptr<int> watch = token;
    SequenceOwner owner{loop};
    owner.start([](std::shared_ptr<int> held) -> Sequence {
        co_await child_that_waits_forever(held);
    }(std::move(token)));
    EXPECT_FALSE(watch.expired());
    owner.stop_all();
    EXPECT_TRUE(watch.expired());
}

TEST(Sequence, AnExceptionStopsOnlyThatSequence) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    auto failing = owner.start([]() -> Sequence {
        co_await next_frame();
        // The exception must not leave tick(), and the sequence started next to this one must keep
        // its own timing and finish in frame 2.
        throw std::runtime_error("broken step");
    }());
    auto healthy = owner.start(waits_seconds(journal, 0.2));
    loop.tick(0.1);
    EXPECT_FALSE(failing.running());
    EXPECT_TRUE(healthy.running());
    loop.tick(0.1);
    EXPECT_EQ(journal.entries.back(), "done@2");
}

TEST(Sequence, StartedDuringAFrameWaitsFromTheNextFrame) {
    FrameLoop loop;
    Journal journal{loop, {}};
    SequenceOwner owner{loop};
    // Updates run after waiting sequences have been resumed. A sequence started here therefore
    // does not count the 0.1 seconds of the current frame: it starts in frame 1 and ends in frame
    // 2.
    auto update = loop.add_update([&] {
        if (loop.time().frame_count() == 1)
            owner.start(waits_seconds(journal, 0.1));
    });
    loop.tick(0.1);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"start@1"});
    loop.tick(0.1);
    EXPECT_EQ(journal.entries.back(), "done@2");
}

TEST(Sequence, LoopDestroyedWithSequencesStillWaiting) {
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    auto loop = std::make_unique<FrameLoop>();
    // The owner outlives its loop in this test, so its destructor runs later with the loop already
    // gone.
    SequenceOwner owner{*loop};
    auto handle = owner.start([](std::shared_ptr<int> held) -> Sequence {
        co_await wait_until([] { return false; });
        (void)held;
    }(std::move(token)));
    // Destroying the loop must release the waiting coroutine together with the value it holds. The
    // handle stays usable afterwards and reports that nothing is running.
    loop.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(handle.running());
}

} // namespace
} // namespace holdem::core
