/*
 * Implements coroutine sequences that wait on frame time, frames, conditions or each other. An
 * owner's start hands the root coroutine to the scheduler, which wraps it in a shared task record
 * and runs it to its first wait. Each awaitable writes into that record what it waits for and
 * where to resume, and the scheduler tests the record at its two points in the frame. Awaited
 * children share their root's record, so a chain has one state and one wait at a time. Stopping
 * flips the state first and destroys frames only when no resume is in progress.
 */
#include "client/core/frame/sequence.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/frame/sequence_scheduler.h"
#include "client/core/frame/sequence_task.h"
#include "client/core/frame/time.h"
#include "common/log.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace holdem::core {

namespace detail {

namespace {

// Frame times are sums of doubles: 0.1 + 0.1 + 0.1 must reach a 0.3 second deadline.
constexpr double deadline_slack = 1e-9;

SequenceTask* task_of(SequenceCoroutine coroutine) {
    return coroutine.promise().task;
}

} // namespace

// Inside a resume only the state changes, and run destroys the frames once the coroutine has
// suspended. Setting the state first also makes a repeated or re-entrant stop return at once.
void SequenceTask::stop() {
    if (state != State::Running)
        return;
    state = State::Stopped;
    wait = WaitKind::None;
    if (resuming == 0)
        destroy_frames();
}

void SequenceTask::destroy_frames() {
    // Emptying root before destroying it keeps a nested call, made by a local's destructor, from
    // destroying the frame twice. Destroying the root frame also destroys awaited children,
    // because their Sequence objects live in the awaiting frames.
    if (auto frame = std::exchange(root, {}))
        frame.destroy();
    resume_point = {};
    condition = nullptr;
    awaited.reset();
}

Sequence SequencePromise::get_return_object() noexcept {
    return Sequence(SequenceCoroutine::from_promise(*this));
}

// A finished child transfers control straight to its parent, within the same resume. Only a
// coroutine without a continuation, the root, marks the task finished. When the chain was stopped,
// the no-op handle returns control to run, which then destroys the frames.
std::coroutine_handle<>
SequencePromise::FinalAwaiter::await_suspend(std::coroutine_handle<SequencePromise> self) noexcept {
    auto& promise = self.promise();
    SequenceTask* task = promise.task;
    if (promise.continuation)
        return task && task->running() ? promise.continuation : std::noop_coroutine();
    if (task && task->running())
        task->state = SequenceTask::State::Finished;
    return std::noop_coroutine();
}

// An exception does not travel to the awaiting parent. It stops the whole task, so the final
// suspend that follows sees a task no longer running and leaves the parent suspended.
void SequencePromise::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
    }
    log_error("sequence stopped by an exception: " + what);
    if (task && task->running())
        task->state = SequenceTask::State::Stopped;
}

bool TimedWait::await_suspend(SequenceCoroutine waiting) const {
    SequenceTask* task = task_of(waiting);
    // Staying suspended without a resume point is enough here, since run destroys a stopped chain
    // as soon as this resume returns.
    if (!task->running())
        return true;
    // Written as a negation so that NaN also goes on at once.
    if (!(seconds > 0))
        return false;
    const Time& time = task->scheduler->time();
    task->wait = kind;
    // The deadline is absolute on the chosen clock: waiting 2 seconds at scaled time 10 gives 12.
    // With a time scale of 0 the scaled clock stands still, and so does the wait.
    task->deadline = (kind == WaitKind::ScaledSeconds ? time.scaled_time() : time.real_time()) + seconds;
    task->armed_frame = time.frame_count();
    task->resume_point = waiting;
    return true;
}

bool FrameWait::await_suspend(SequenceCoroutine waiting) const {
    SequenceTask* task = task_of(waiting);
    if (!task->running())
        return true;
    task->wait = kind;
    task->armed_frame = task->scheduler->time().frame_count();
    // Records the pass count so that a wait armed during an end-of-frame pass is not resumed by
    // that same pass.
    task->armed_end_of_frame_pass = task->scheduler->end_of_frame_pass();
    task->resume_point = waiting;
    return true;
}

bool ConditionWait::await_suspend(SequenceCoroutine waiting) {
    SequenceTask* task = task_of(waiting);
    if (!task->running())
        return true;
    // The condition may stop its own sequence while being checked, so even a true result leaves a
    // stopped sequence suspended.
    if (!condition || condition())
        return !task->running();
    task->wait = WaitKind::Condition;
    task->condition = std::move(condition);
    task->armed_frame = task->scheduler->time().frame_count();
    task->resume_point = waiting;
    return true;
}

bool TaskWait::await_suspend(SequenceCoroutine waiting) const {
    SequenceTask* self = task_of(waiting);
    if (!self->running())
        return true;
    auto target = task.lock();
    // Awaiting itself could never end; treat it as already over.
    if (!target || !target->running() || target.get() == self)
        return false;
    self->wait = WaitKind::Task;
    self->awaited = target;
    self->armed_frame = self->scheduler->time().frame_count();
    self->resume_point = waiting;
    return true;
}

} // namespace detail

Sequence::Sequence(Sequence&& other) noexcept : m_coroutine(std::exchange(other.m_coroutine, {})) {}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (m_coroutine)
            m_coroutine.destroy();
        m_coroutine = std::exchange(other.m_coroutine, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (m_coroutine)
        m_coroutine.destroy();
}

// Gives the child its parent's task and a way back, then starts it by returning its handle. The
// child's own waits therefore arm the shared task, and resuming that task continues the innermost
// coroutine.
std::coroutine_handle<> Sequence::await_suspend(detail::SequenceCoroutine parent) noexcept {
    detail::SequenceTask* task = parent.promise().task;
    if (!task || !task->running())
        return std::noop_coroutine();
    auto& child = m_coroutine.promise();
    child.task = task;
    child.continuation = parent;
    return m_coroutine;
}

void SequenceHandle::stop() const {
    if (auto task = m_task.lock())
        task->stop();
}

bool SequenceHandle::running() const {
    auto task = m_task.lock();
    return task && task->running();
}

SequenceOwner::SequenceOwner(FrameLoop& loop) : m_scheduler(loop.scheduler()) {}

SequenceOwner::SequenceOwner(SequenceScheduler& scheduler) : m_scheduler(scheduler) {}

SequenceOwner::~SequenceOwner() {
    stop_all();
}

SequenceHandle SequenceOwner::start(Sequence sequence) {
    // Takes the handle out of the parameter, whose destructor would otherwise destroy the frame
    // that the task now owns.
    auto coroutine = std::exchange(sequence.m_coroutine, {});
    if (!coroutine)
        return {};
    std::erase_if(m_tasks, [](const auto& weak) {
        auto task = weak.lock();
        return !task || !task->running();
    });
    auto task = m_scheduler.adopt(coroutine);
    // Recorded before the first run, so that a stop_all called from inside the sequence reaches it
    // too.
    m_tasks.push_back(task);
    m_scheduler.run(task, coroutine);
    return SequenceHandle(task);
}

void SequenceOwner::stop_all() {
    // Stopping destroys frames, whose locals may start or stop sequences of this owner.
    while (!m_tasks.empty()) {
        auto tasks = std::move(m_tasks);
        m_tasks.clear();
        for (auto& weak : tasks)
            if (auto task = weak.lock())
                task->stop();
    }
}

std::size_t SequenceOwner::running_count() const {
    return static_cast<std::size_t>(std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& weak) {
        auto task = weak.lock();
        return task && task->running();
    }));
}

SequenceScheduler::SequenceScheduler(const Time& time) : m_time(time) {}

SequenceScheduler::~SequenceScheduler() {
    // Destroyed locals may start further sequences, which land in m_tasks again, hence the loop
    // until it stays empty.
    while (!m_tasks.empty()) {
        auto tasks = std::move(m_tasks);
        m_tasks.clear();
        for (auto& task : tasks) {
            task->state = detail::SequenceTask::State::Stopped;
            task->destroy_frames();
        }
    }
}

std::shared_ptr<detail::SequenceTask> SequenceScheduler::adopt(detail::SequenceCoroutine root) {
    auto task = std::make_shared<detail::SequenceTask>();
    task->scheduler = this;
    task->root = root;
    // The promise keeps a plain pointer, so the record has to outlive the frame. The scheduler's
    // list and the copy held by run see to that.
    root.promise().task = task.get();
    m_tasks.push_back(task);
    return task;
}

// Takes the task and the handle by value: the list may change during the resume, and resume_point
// is cleared before it. The old wait is wiped first because the coroutine may arm a new one before
// resume returns.
void SequenceScheduler::run(std::shared_ptr<detail::SequenceTask> task, std::coroutine_handle<> point) {
    task->wait = detail::WaitKind::None;
    task->condition = nullptr;
    task->awaited.reset();
    task->resume_point = {};
    ++task->resuming;
    point.resume();
    --task->resuming;
    if (task->resuming == 0 && !task->running())
        task->destroy_frames();
}

bool SequenceScheduler::ready(const detail::SequenceTask& task) const {
    using detail::WaitKind;
    if (!task.running() || task.resuming > 0 || !task.resume_point)
        return false;
    // Waits armed in frame 7 are tested from frame 8 on, even if their deadline has already
    // passed. Task waits ignore this, so an awaiter can go on in the frame its target ends.
    const bool later_frame = m_time.frame_count() > task.armed_frame;
    switch (task.wait) {
    case WaitKind::ScaledSeconds:
        return later_frame && m_time.scaled_time() >= task.deadline - detail::deadline_slack;
    case WaitKind::RealSeconds:
        return later_frame && m_time.real_time() >= task.deadline - detail::deadline_slack;
    case WaitKind::NextFrame:
        return later_frame;
    case WaitKind::Condition: {
        if (!later_frame || !task.condition)
            return later_frame;
        // A copy: the condition may stop its own sequence, which releases the stored one.
        auto condition = task.condition;
        return condition();
    }
    case WaitKind::Task: {
        auto target = task.awaited.lock();
        return !target || !target->running();
    }
    case WaitKind::EndOfFrame:
    case WaitKind::None:
        return false;
    }
    return false;
}

void SequenceScheduler::resume_waiting() {
    // Index loops: sequences started while resuming are appended and handled from the next frame
    // (their waits are armed in this frame).
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        auto task = m_tasks[i];
        if (ready(*task))
            run(task, task->resume_point);
    }
    // A sequence that ended above releases its awaiters in the same frame.
    for (bool resumed = true; resumed;) {
        resumed = false;
        for (std::size_t i = 0; i < m_tasks.size(); ++i) {
            auto task = m_tasks[i];
            if (task->wait == detail::WaitKind::Task && ready(*task)) {
                run(task, task->resume_point);
                resumed = true;
            }
        }
    }
    prune();
}

void SequenceScheduler::resume_end_of_frame() {
    // A wait armed during the updates at count 4 is below pass 5 and resumes now. One armed while
    // pass 5 runs stores 5 and waits for pass 6.
    const std::uint64_t pass = ++m_end_of_frame_pass;
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        auto task = m_tasks[i];
        if (task->running() && task->resuming == 0 && task->wait == detail::WaitKind::EndOfFrame &&
            task->armed_end_of_frame_pass < pass && task->resume_point)
            run(task, task->resume_point);
    }
    prune();
}

std::size_t SequenceScheduler::running_count() const {
    return static_cast<std::size_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& task) { return task->running(); }));
}

void SequenceScheduler::prune() {
    // Runs after the index loops, since erasing during them would shift entries and skip some.
    std::erase_if(m_tasks, [](const auto& task) { return !task->running() && task->resuming == 0; });
}

} // namespace holdem::core
