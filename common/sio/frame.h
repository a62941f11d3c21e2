#pragma once

#include <string>

namespace holdem::sio {

// One WebSocket message. Binary frames carry raw bytes in the string.
enum class FrameKind { Text, Binary };

struct Frame {
    FrameKind kind = FrameKind::Text;
    std::string bytes;

    bool operator==(const Frame&) const = default;
};

} // namespace holdem::sio
