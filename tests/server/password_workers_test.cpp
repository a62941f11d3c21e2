/*
 * Fills a one-thread password pool past its queue and checks which checks it takes, what they
 * answer and what stopping does. The pool hands finished verdicts to an Inbox, and the test thread
 * runs them from there, so the list of results needs no lock of its own.
 */
#include "server/accounts/password_checker.h"
#include "server/accounts/password_hash.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace holdem::server {
namespace {

using namespace std::chrono_literals;

// Verdicts as the logic strand would receive them, waited for with a deadline.
struct Inbox {
    void deliver(std::function<void()> verdict) {
        std::lock_guard lock(mutex);
        waiting.push_back(std::move(verdict));
        arrived.notify_all();
    }
    // Runs the delivered verdicts until `count` have run or the deadline passed.
    void run(std::size_t count) {
        // One deadline covers the whole call, not 20 seconds for each verdict.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        std::unique_lock lock(mutex);
        // ran keeps its value between calls, so count is a total since the inbox was made.
        while (ran < count && arrived.wait_until(lock, deadline, [&] { return !waiting.empty(); })) {
            auto verdict = std::move(waiting.front());
            waiting.erase(waiting.begin());
            ++ran;
            // The verdict runs unlocked, so a worker can deliver meanwhile and the verdict may
            // itself use the inbox.
            lock.unlock();
            verdict();
            lock.lock();
        }
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::function<void()>> waiting;
    std::size_t ran = 0;
};

TEST(PasswordWorkers, ChecksAwayFromTheCallerWithABoundedQueue) {
    const auto hash = *hash_password("right", HashCost::Interactive); // a check that takes a while
    Inbox inbox;
    PasswordWorkers workers(1, 2, [&](std::function<void()> verdict) { inbox.deliver(std::move(verdict)); });

    std::vector<bool> verdicts;
    int taken = 0;
    for (int i = 0; i < 20; ++i)
        taken += workers.check(i % 2 ? "wrong" : "right", hash,
                               [&](bool matches) { verdicts.push_back(matches); });
    // Two are taken if the worker has not yet emptied a queue slot, three if it has.
    EXPECT_GE(taken, 2);
    EXPECT_LE(taken, 3) << "one running and two waiting; the rest refused";
    inbox.run(static_cast<std::size_t>(taken));
    ASSERT_EQ(verdicts.size(), static_cast<std::size_t>(taken));
    // A single worker answers in order, so the first two results belong to "right" and "wrong".
    EXPECT_TRUE(verdicts[0]);
    EXPECT_FALSE(verdicts[1]);

    // Stopping drops what waits and delivers nothing more.
    for (int i = 0; i < 3; ++i)
        workers.check("right", hash, [&](bool matches) { verdicts.push_back(matches); });
    workers.stop();
    // The target is what already ran plus what waits now, so run returns without sitting out the
    // deadline.
    inbox.run(inbox.ran + inbox.waiting.size());
    EXPECT_LE(verdicts.size(), static_cast<std::size_t>(taken) + 1)
        << "at most the running check, if it was done";
    EXPECT_FALSE(workers.check("right", hash, [](bool) {})) << "a stopped pool takes no check";
}

} // namespace
} // namespace holdem::server
