#pragma once

#include <utility>
#include <variant>

namespace holdem {

// A value, or the error that prevented it; for code that reports failures without throwing.
template <class T, class Error>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(error) {}

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    Error error() const { return std::get<1>(m_state); }

private:
    std::variant<T, Error> m_state;
};

} // namespace holdem
