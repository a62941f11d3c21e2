#pragma once

#include <string_view>

namespace holdem {

// The client build's version: sent in "VersionCheck", shown on the login screen,
// and the server's default accepted version.
std::string_view client_version();

} // namespace holdem
