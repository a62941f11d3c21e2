#pragma once

#include <cstdint>
#include <string>

namespace holdem::server {

// A Unix time as UTC text in a strftime format, e.g. "%Y-%m-%d %H:%M:%S".
std::string utc_text(std::int64_t unix_seconds, const char* format);

} // namespace holdem::server
