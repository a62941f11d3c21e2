#pragma once

#include <string>

namespace holdem::core {
struct GameData;
}

namespace holdem::net {

// Which endpoint pair the session uses: the production pair when `aws_url_connect` is set, else
// the alternative pair where it is configured. Sets the web API base `GameData.Sever` and returns
// the realtime URL.
std::string choose_server(core::GameData& data, bool aws_url_connect);

} // namespace holdem::net
