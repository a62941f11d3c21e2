/*
 * Sends the process log to a file and, as the echo setting allows, to standard error.
 * install_developer_log opens the file first, then hands common/log a sink that owns the stream
 * and filters by level. log_level_from_name turns a textual setting into the minimum level for it.
 */
#include "client/core/startup/developer_log.h"

#include <fstream>
#include <iostream>
#include <memory>

namespace holdem::core {

bool install_developer_log(const std::filesystem::path& file, LogLevel minimum, LogEcho echo) {
    std::error_code error;
    // A bare file name has no parent to create. A failure here is not checked by itself: it shows
    // up as a stream that does not open.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    // Append mode keeps the lines of earlier runs. Shared ownership lets the sink lambda be
    // copied, which a captured ofstream would forbid.
    auto stream = std::make_shared<std::ofstream>(file, std::ios::app);
    const bool opened = stream->is_open();
    if (!opened)
        stream.reset();
    // Without a file, standard error is the only output left, so even Silent becomes Everything.
    const LogEcho shown = opened ? echo : LogEcho::Everything;
    // The sink runs under common/log's lock, so the stream needs none of its own.
    set_log_sink([stream, minimum, shown](LogLevel level, std::string_view message) {
        if (level < minimum)
            return;
        if (stream)
            *stream << '[' << log_level_name(level) << "] " << message << std::endl;
        // With minimum Debug and ProblemsOnly, an Info line reaches the file alone, while a
        // Warning reaches both.
        if (shown == LogEcho::Everything || (shown == LogEcho::ProblemsOnly && level >= LogLevel::Warning))
            std::cerr << '[' << log_level_name(level) << "] " << message << '\n';
    });
    // Logged only after the new sink is in place, so the message itself goes to standard error.
    if (!opened)
        log_warning("Developer log file " + file.string() +
                    " could not be opened; logging to standard error");
    return opened;
}

LogLevel log_level_from_name(std::string_view name) {
    if (name == "debug")
        return LogLevel::Debug;
    if (name == "warning")
        return LogLevel::Warning;
    if (name == "error")
        return LogLevel::Error;
    // Matching is exact and case-sensitive, so "Debug" also ends here.
    return LogLevel::Info;
}

} // namespace holdem::core
