#pragma once

#include <functional>
#include <string_view>

namespace holdem {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view log_level_name(LogLevel level);

// One process-wide sink. The default writes "[level] message" to standard error; programs
// replace it at start (the client adds its log file and on-screen log, the server its own format).
using LogSink = std::function<void(LogLevel, std::string_view)>;
void set_log_sink(LogSink sink);

void log(LogLevel level, std::string_view message);
inline void log_debug(std::string_view message) {
    log(LogLevel::Debug, message);
}
inline void log_info(std::string_view message) {
    log(LogLevel::Info, message);
}
inline void log_warning(std::string_view message) {
    log(LogLevel::Warning, message);
}
inline void log_error(std::string_view message) {
    log(LogLevel::Error, message);
}

} // namespace holdem
