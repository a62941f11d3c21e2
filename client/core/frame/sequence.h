#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace holdem::core {

class FrameLoop;
class SequenceScheduler;
class Sequence;

namespace detail {

struct SequenceTask;

struct SequencePromise {
    SequenceTask* task = nullptr;
    // The awaiting parent of a child sequence; empty for a sequence started by an owner.
    std::coroutine_handle<> continuation;

    Sequence get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<SequencePromise> self) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
};

using SequenceCoroutine = std::coroutine_handle<SequencePromise>;

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Condition, Task };

// Every awaitable suspends through await_suspend, which returns false (go on at once) when the
// wait is already over, unless the sequence was stopped: a stopped sequence stays suspended at its
// next wait and never runs past it.
struct TimedWait {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(SequenceCoroutine waiting) const;
    void await_resume() const noexcept {}
};

struct FrameWait {
    WaitKind kind;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(SequenceCoroutine waiting) const;
    void await_resume() const noexcept {}
};

struct ConditionWait {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(SequenceCoroutine waiting);
    void await_resume() const noexcept {}
};

struct TaskWait {
    std::weak_ptr<SequenceTask> task;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(SequenceCoroutine waiting) const;
    void await_resume() const noexcept {}
};

} // namespace detail

// The return type of a resumable sequence (a C++20 coroutine). It does nothing until an owner
// starts it or another sequence awaits it; `co_await child()` runs the child to its end (or until
// the whole chain is stopped) before the parent goes on.
class [[nodiscard]] Sequence {
public:
    using promise_type = detail::SequencePromise;

    Sequence(Sequence&& other) noexcept;
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool await_ready() const noexcept { return !m_coroutine; }
    // Runs the child within the parent's chain (or stays suspended when the chain was stopped).
    std::coroutine_handle<> await_suspend(detail::SequenceCoroutine parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend struct detail::SequencePromise;
    friend class SequenceOwner;
    explicit Sequence(detail::SequenceCoroutine coroutine) : m_coroutine(coroutine) {}
    detail::SequenceCoroutine m_coroutine;
};

// Waits that count frame time scaled by the time scale, or real (unscaled) time. A wait of zero
// or fewer seconds completes at once without suspending; otherwise the sequence resumes in the
// first later frame by which the time has passed.
inline detail::TimedWait wait_seconds(double seconds) {
    return {detail::WaitKind::ScaledSeconds, seconds};
}
inline detail::TimedWait wait_real_seconds(double seconds) {
    return {detail::WaitKind::RealSeconds, seconds};
}
// Resumes in the next frame's sequence step.
inline detail::FrameWait next_frame() {
    return {detail::WaitKind::NextFrame};
}
// Resumes after this frame's updates (the next frame's when already past that point).
inline detail::FrameWait end_of_frame() {
    return {detail::WaitKind::EndOfFrame};
}
// Checked at once, then once per frame in the sequence step, until true.
//
// GCC 12 destroys a lambda (or braced aggregate) with non-trivial members twice when the
// temporary is written inside a co_await expression. So a temporary condition must capture only
// references, pointers and plain values: a coroutine's locals live in its frame, so `[&local]`
// is safe for as long as the wait lasts. A named callable (an lvalue) is copied and may hold
// anything. The same care applies to braced aggregates passed to child sequences in co_await.
template <class Condition>
detail::ConditionWait wait_until(Condition&& condition) {
    static_assert(std::is_lvalue_reference_v<Condition> ||
                      std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>,
                  "capture by reference in a temporary wait_until condition (see the comment above)");
    return {std::function<bool()>(std::forward<Condition>(condition))};
}

// A started sequence. Copies refer to the same sequence; an empty or finished handle is inert.
class SequenceHandle {
public:
    SequenceHandle() = default;
    // Stops the sequence (and any child it awaits); it never resumes again. Safe from inside it:
    // it then ends at its next suspension point.
    void stop() const;
    bool running() const;
    // Resumes the awaiting sequence once this one has finished or was stopped.
    detail::TaskWait operator co_await() const { return {m_task}; }

private:
    friend class SequenceOwner;
    explicit SequenceHandle(std::weak_ptr<detail::SequenceTask> task) : m_task(std::move(task)) {}
    std::weak_ptr<detail::SequenceTask> m_task;
};

// Starts sequences and stops them all when it is destroyed (or on stop_all).
class SequenceOwner {
public:
    explicit SequenceOwner(FrameLoop& loop);
    explicit SequenceOwner(SequenceScheduler& scheduler);
    SequenceOwner(const SequenceOwner&) = delete;
    SequenceOwner& operator=(const SequenceOwner&) = delete;
    ~SequenceOwner();

    // Runs the sequence at once up to its first wait.
    SequenceHandle start(Sequence sequence);
    void stop_all();
    // Sequences of this owner that have not finished or been stopped.
    std::size_t running_count() const;

private:
    SequenceScheduler& m_scheduler;
    std::vector<std::weak_ptr<detail::SequenceTask>> m_tasks;
};

} // namespace holdem::core
