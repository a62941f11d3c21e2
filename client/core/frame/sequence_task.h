#pragma once

#include "client/core/frame/sequence.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace holdem::core::detail {

// One started sequence with the chain of children it is running. Shared by the scheduler (owner
// of the record) and weakly by handles and owners.
struct SequenceTask {
    enum class State { Running, Finished, Stopped };

    SequenceScheduler* scheduler = nullptr;
    SequenceCoroutine root;
    // The innermost suspended coroutine of the chain, resumed when the wait is over.
    std::coroutine_handle<> resume_point;
    WaitKind wait = WaitKind::None;
    double deadline = 0;
    std::uint64_t armed_frame = 0;
    std::uint64_t armed_end_of_frame_pass = 0;
    std::function<bool()> condition;
    std::weak_ptr<SequenceTask> awaited;
    State state = State::Running;
    // Depth of resumes in progress: the chain cannot be destroyed while it is executing.
    int resuming = 0;

    bool running() const { return state == State::Running; }
    // Ends the chain; its frames are destroyed now, or when its current resume returns.
    void stop();
    void destroy_frames();
};

} // namespace holdem::core::detail
