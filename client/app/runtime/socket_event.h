#pragma once

#include "common/json_text.h"
#include "common/sio/frame.h"

#include <optional>
#include <string>
#include <utility>

namespace holdem::sio {
class SocketDecoder;
}

namespace holdem::app {

// The event one text frame carries, as its name and first argument; none for any other frame.
std::optional<std::pair<std::string, Json>> event_of(const sio::Frame& frame, sio::SocketDecoder& decoder);

} // namespace holdem::app
