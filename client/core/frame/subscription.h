/*
 * Wraps an undo callback in a move-only object, so a registration has one holder at a time. Moving
 * hands the callback on and empties the source, whose destructor then does nothing.
 */
#pragma once

#include <functional>
#include <utility>

namespace holdem::core {

// Undoes a registration (an update, a hook, a listener) when it goes out of scope.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> undo) : m_undo(std::move(undo)) {}
    Subscription(Subscription&& other) noexcept : m_undo(std::exchange(other.m_undo, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            // Undoes the registration held so far before taking over the other one.
            reset();
            m_undo = std::exchange(other.m_undo, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        // Emptied before the call, so an undo that reaches this object again cannot run twice.
        if (auto undo = std::exchange(m_undo, nullptr))
            undo();
    }
    bool active() const { return static_cast<bool>(m_undo); }

private:
    std::function<void()> m_undo;
};

} // namespace holdem::core
