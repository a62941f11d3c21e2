#pragma once

#include "common/log.h"

#include <filesystem>

namespace holdem::core {

// What the log repeats on standard error besides the file: everything, only warnings and errors
// (for a program that tells its steps on standard output itself), or nothing.
enum class LogEcho { Everything, ProblemsOnly, Silent };

// Routes the process log (common/log.h) to a file, and to standard error as `echo` says, as
// "[level] message" lines. Lines below `minimum` are dropped. Returns false (and writes every line
// to standard error) when the file cannot be opened.
bool install_developer_log(const std::filesystem::path& file, LogLevel minimum, LogEcho echo);

// The level named "debug", "info", "warning" or "error"; Info for anything else.
LogLevel log_level_from_name(std::string_view name);

} // namespace holdem::core
