#pragma once

#include "client/core/startup/init_script.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace holdem::platform {

// The client's start-up without a window, wired to this machine: endpoint settings from the
// client config file ("--config=PATH", default "<config folder>/client.json") and the command
// line, preferences from "--prefs=PATH" (default "<config folder>/preferences.json"), the
// developer log in "--log=PATH" (default "<config folder>/developer.log", level from
// "--log-level=debug|info|warning|error") and the device's language. Prints each step to `out`.
// Returns 0 when the login scene was reached, 1 when not, 2 when the settings were refused.
int run_headless_client(const std::vector<std::string>& arguments, const std::filesystem::path& assets_root,
                        core::StartupHooks hooks, std::ostream& out);

} // namespace holdem::platform
