#pragma once

#include "client/core/frame/frame_loop.h"
#include "client/core/http.h"

#include <chrono>
#include <functional>
#include <thread>

namespace holdem::testing {

// Runs client frames for tests that wait on real I/O: each frame is fed the real time that
// passed, and every wait is bounded.
class FrameDriver {
public:
    // Posts into the loop's web lane and counts the results that have been delivered.
    core::PostToFrame web_lane() {
        return [this](std::function<void()> work) {
            loop.inbox().post(core::InboxLane::Web, [this, work = std::move(work)] {
                work();
                ++delivered;
            });
        };
    }

    bool run_until(const std::function<bool()>& done,
                   std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        auto last = std::chrono::steady_clock::now();
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now > deadline)
                return false;
            loop.tick(std::chrono::duration<double>(now - last).count());
            last = now;
            std::this_thread::yield();
        }
        return true;
    }

    // Frames that stand still in time: work done, yet no timed wait can expire.
    void run_still_frames(int count) {
        for (int i = 0; i < count; ++i)
            loop.tick(0);
    }

    core::FrameLoop loop;
    int delivered = 0;
};

} // namespace holdem::testing
