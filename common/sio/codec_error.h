#pragma once

#include "common/result.h"

#include <string_view>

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
using Result = holdem::Result<T, CodecError>;

} // namespace holdem::sio
