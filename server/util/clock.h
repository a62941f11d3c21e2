#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace holdem::server {

using SteadyTime = std::chrono::steady_clock::time_point;

// Every time-based rule of the server reads this, so tests can drive time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual SteadyTime now() const = 0;
    virtual std::int64_t unix_seconds() const = 0;
};

class SystemClock final : public Clock {
public:
    SteadyTime now() const override { return std::chrono::steady_clock::now(); }
    std::int64_t unix_seconds() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

class ManualClock final : public Clock {
public:
    SteadyTime now() const override { return m_now; }
    std::int64_t unix_seconds() const override {
        return m_unix_base +
               std::chrono::duration_cast<std::chrono::seconds>(m_now.time_since_epoch()).count();
    }
    void advance(std::chrono::milliseconds step) { m_now += step; }

private:
    SteadyTime m_now{};
    std::int64_t m_unix_base = 1'800'000'000;
};

// Another clock whose calendar an operator of a test server moves forward (`advance-clock`); its
// steady time, which the timers run on, is the other clock's.
class MovableClock final : public Clock {
public:
    explicit MovableClock(const Clock& base) : m_base(base) {}
    SteadyTime now() const override { return m_base.now(); }
    std::int64_t unix_seconds() const override { return m_base.unix_seconds() + m_moved_seconds.load(); }
    void move_forward(std::chrono::seconds step) { m_moved_seconds += step.count(); }

private:
    const Clock& m_base;
    std::atomic<std::int64_t> m_moved_seconds{0};
};

} // namespace holdem::server
