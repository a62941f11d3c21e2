#pragma once

#include <string_view>
#include <utility>
#include <variant>

namespace holdem::sio {

// Every way a frame can fail to decode. A peer that sends any of these gets its connection closed.
enum class CodecError {
    EmptyFrame,
    UnknownPacketType,
    InvalidOpenPacket,
    IllegalAttachments,
    TooManyAttachments,
    InvalidId,
    InvalidJson,
    InvalidPayload,
    TextWhileReconstructing,
    BinaryWithoutPacket,
};

std::string_view to_string(CodecError error);

// Value or codec error; the codec never throws.
template <class T>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(CodecError error) : m_state(error) {}

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    CodecError error() const { return std::get<1>(m_state); }

private:
    std::variant<T, CodecError> m_state;
};

} // namespace holdem::sio
