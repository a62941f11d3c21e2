/*
 * Formats a Unix time as UTC through a fixed 64-byte buffer.
 */
#include "server/util/utc_text.h"

#include <ctime>

namespace holdem::server {

std::string utc_text(std::int64_t unix_seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[64];
    // strftime returns 0 when the text and its NUL do not fit, which makes the result an empty
    // string.
    const std::size_t length = std::strftime(text, sizeof text, format, &utc);
    return std::string(text, length);
}

} // namespace holdem::server
