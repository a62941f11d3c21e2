#pragma once

#include "client/core/frame/sequence.h"

#include <memory>
#include <vector>

namespace holdem::core {

class Time;

// Resumes waiting sequences at the frame loop's points. Owned by the frame loop.
class SequenceScheduler {
public:
    explicit SequenceScheduler(const Time& time);
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    // Destroys every sequence still suspended.
    ~SequenceScheduler();

    // The sequence step of a frame: timed waits, next-frame waits, conditions, awaited sequences.
    void resume_waiting();
    // After the frame's updates.
    void resume_end_of_frame();
    std::size_t running_count() const;

    // Used by the awaitables and owners.
    std::shared_ptr<detail::SequenceTask> adopt(detail::SequenceCoroutine root);
    void run(std::shared_ptr<detail::SequenceTask> task, std::coroutine_handle<> point);
    std::uint64_t end_of_frame_pass() const { return m_end_of_frame_pass; }
    const Time& time() const { return m_time; }

private:
    bool ready(const detail::SequenceTask& task) const;
    void prune();

    const Time& m_time;
    std::vector<std::shared_ptr<detail::SequenceTask>> m_tasks;
    std::uint64_t m_end_of_frame_pass = 0;
};

} // namespace holdem::core
