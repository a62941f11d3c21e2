#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace holdem::eval {

// The calculator's argument errors; each has the text the developer log shows.
enum class OddsError { BadHandString, PocketCardCount };

constexpr std::string_view error_text(OddsError error) {
    switch (error) {
    case OddsError::BadHandString:
        return "Bad hand string";
    case OddsError::PocketCardCount:
        return "There must be two pocket cards.";
    }
    return "";
}

// A value or the error that prevented it.
template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(OddsError error) : m_error(error) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    const T* operator->() const { return &*m_value; }
    OddsError error() const { return m_error; }

private:
    std::optional<T> m_value;
    OddsError m_error{};
};

} // namespace holdem::eval
