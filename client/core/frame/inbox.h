#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace holdem::core {

enum class InboxLane { Realtime, Web };

// Hands work from I/O threads to the frame thread. Each drain runs what was posted before it
// began: every realtime item in arrival order, then every web item in arrival order. Items posted
// while draining wait for the next frame.
class Inbox {
public:
    // Any thread.
    void post(InboxLane lane, std::function<void()> work);
    // Frame thread only.
    void drain();
    std::size_t pending() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_realtime;
    std::vector<std::function<void()>> m_web;
};

} // namespace holdem::core
