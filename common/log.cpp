/*
 * Passes each message to one replaceable sink under a mutex, so calls from several threads do not
 * interleave; both live in function statics, ready at first use.
 */
#include "common/log.h"

#include <iostream>
#include <mutex>

namespace holdem {
namespace {

std::mutex& sink_mutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& current_sink() {
    static LogSink sink = [](LogLevel level, std::string_view message) {
        std::cerr << '[' << log_level_name(level) << "] " << message << '\n';
    };
    return sink;
}

} // namespace

std::string_view log_level_name(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void set_log_sink(LogSink sink) {
    std::lock_guard lock(sink_mutex());
    current_sink() = std::move(sink);
}

// The mutex is not recursive, so a sink must not log or replace the sink itself. An empty sink
// drops messages.
void log(LogLevel level, std::string_view message) {
    std::lock_guard lock(sink_mutex());
    if (current_sink())
        current_sink()(level, message);
}

} // namespace holdem
