/*
 * Writes the log line that `call_hook` falls back on for an empty hook.
 */
#include "client/table/controller/table_hooks.h"

#include "common/log.h"

#include <string>

namespace holdem::table {

void log_unfilled_hook(std::string_view name) {
    log_info("table: " + std::string(name) + " is not built yet");
}

} // namespace holdem::table
