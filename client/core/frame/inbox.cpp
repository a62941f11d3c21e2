/*
 * Collects callbacks in two locked queues and runs them in batches on the draining thread.
 */
#include "client/core/frame/inbox.h"

#include <utility>

namespace holdem::core {

void Inbox::post(InboxLane lane, std::function<void()> work) {
    if (!work)
        return;
    std::lock_guard lock(m_mutex);
    (lane == InboxLane::Realtime ? m_realtime : m_web).push_back(std::move(work));
}

void Inbox::drain() {
    std::vector<std::function<void()>> realtime;
    std::vector<std::function<void()>> web;
    {
        // Only the swaps hold the lock: an item that called post while it was held would deadlock,
        // since std::mutex is not recursive.
        std::lock_guard lock(m_mutex);
        realtime.swap(m_realtime);
        web.swap(m_web);
    }
    for (auto& work : realtime)
        work();
    for (auto& work : web)
        work();
}

std::size_t Inbox::pending() const {
    std::lock_guard lock(m_mutex);
    return m_realtime.size() + m_web.size();
}

} // namespace holdem::core
