#pragma once

#include "client/app/runtime/client_runtime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::app {

// "--name=value" or "--name value"; nothing when absent.
std::optional<std::string> option_value(const std::vector<std::string>& arguments, std::string_view name);
bool has_flag(const std::vector<std::string>& arguments, std::string_view name);

// What `holdem-client --help` prints: every option with its default.
std::string usage_text();

// Assets from "--assets=DIR" (default: the source tree's assets), settings from "--config-dir=DIR"
// (default: the user's config folder); every argument is passed on for the endpoint overrides.
ClientOptions client_options_from(const std::vector<std::string>& arguments);

} // namespace holdem::app
