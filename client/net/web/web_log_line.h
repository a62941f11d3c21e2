#pragma once

#include "common/json_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace holdem::net {

// The developer log line of a finished call: "{0} 완료 - {1}" with the url's last path segment
// and the answer as compact JSON ("null" when there is none). The session token never reaches
// the log: members named like a token and any occurrence of the current token are masked.
std::string web_log_line(std::string_view url, const std::optional<Json>& answer,
                         const std::optional<std::string>& token);

inline constexpr std::string_view redacted_text = "<redacted>";

} // namespace holdem::net
