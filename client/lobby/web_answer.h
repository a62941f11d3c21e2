#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/http.h"
#include "common/json_text.h"

#include <optional>
#include <string>

namespace holdem::core {
class FrameLoop;
}

namespace holdem::net {
class WebApiClient;
}

namespace holdem::lobby {

// How long the lobby's panels wait for a web answer.
inline constexpr double web_answer_wait_seconds = 10.0;

// The answer's member of the endpoint at `path` (its "retCode" and data); null when it has none.
const Json& operation_of(const Json& answer, std::string_view path);

// Posts one web call and waits for its answer, at most `seconds` of real time; then `answer` holds
// it. It stays empty when the call failed or nothing came in time; a late answer is dropped.
core::Sequence answer_within(core::FrameLoop& loop, net::WebApiClient& web, std::string url,
                             std::optional<core::HttpForm> form, double seconds, std::optional<Json>& answer);

} // namespace holdem::lobby
