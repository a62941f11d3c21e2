#pragma once

#include "client/core/frame/inbox.h"
#include "client/core/frame/sequence_scheduler.h"
#include "client/core/frame/subscription.h"
#include "client/core/frame/time.h"
#include "client/core/input/input.h"

#include <functional>
#include <memory>
#include <vector>

namespace holdem::core {

// Drives one frame per tick on the frame thread:
//   1. advance Time, 2. drain the Inbox (realtime lane, then web lane), 3. resume waiting
//   sequences, 4. run per-frame updates in registration order, 5. resume end-of-frame waiters,
//   6. apply deferred edits (node destruction, scene unloads), 7. clear this frame's input edges.
class FrameLoop {
public:
    FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;
    ~FrameLoop();

    // The most recently created loop still alive (the client has one); null when there is none.
    static FrameLoop* current();

    void tick(double unscaled_seconds);
    bool in_tick() const { return m_in_tick; }

    // The update runs every frame until the subscription is destroyed or reset. An update added
    // during a frame first runs in the next frame.
    Subscription add_update(std::function<void()> update);
    // Runs at the end of the current frame (or of the next one when called outside a tick).
    // Edits deferred by deferred edits run in the same frame.
    void defer_to_frame_end(std::function<void()> edit);

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Inbox& inbox() { return m_inbox; }
    SequenceScheduler& scheduler() { return m_scheduler; }
    Input& input() { return m_input; }

private:
    struct Update {
        std::function<void()> run;
        bool removed = false;
    };

    void run_updates();
    void run_deferred();

    Time m_time;
    Inbox m_inbox;
    Input m_input;
    std::vector<std::shared_ptr<Update>> m_updates;
    std::vector<std::function<void()>> m_deferred;
    bool m_in_tick = false;
    // Last: destroyed first, so sequences being destroyed may still use the members above.
    SequenceScheduler m_scheduler;
};

} // namespace holdem::core
