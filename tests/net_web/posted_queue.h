#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace holdem::testing {

// Stands in for the frame thread's inbox in transport tests: results posted from the
// worker thread run when the test drains them.
class PostedQueue {
public:
    void post(std::function<void()> task) {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }

    // Runs posted tasks until `done` holds or the real-time bound passes; returns `done()`.
    bool drain_until(const std::function<bool()>& done,
                     std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::deque<std::function<void()>> tasks;
            {
                std::lock_guard lock(m_mutex);
                tasks.swap(m_tasks);
            }
            for (auto& task : tasks)
                task();
            if (tasks.empty())
                std::this_thread::yield();
        }
        return done();
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
};

} // namespace holdem::testing
