#pragma once

#include "client/net/web/web_failure.h"
#include "common/json_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace holdem::net {

// The developer log line of an answered call: "{0} 완료 - {1}" with the url's last path segment
// and the answer as compact JSON. Secrets and personal data never reach the log: members named
// like a token, any occurrence of the current token, and the members that carry a person's
// name, country, unique id, e-mail or money are masked.
std::string web_log_line(std::string_view url, const Json& answer, const std::optional<std::string>& token);

// The developer log line of a call that ended without an answer: "{0} 실패 - {1}" with the
// url's last path segment and the reason.
std::string web_failure_line(std::string_view url, const WebCallFailure& failure);

inline constexpr std::string_view redacted_text = "<redacted>";

} // namespace holdem::net
