#pragma once

#include <string>

namespace holdem::net {

// Why a web call ended without an answer.
enum class WebFailure {
    Unreachable, // refused, timed out or cut off: no HTTP answer
    HttpStatus,  // an HTTP status outside 2xx, whatever the body
    NotJson,     // a 2xx answer whose body is not a JSON value (or is null)
};

struct WebCallFailure {
    WebFailure kind = WebFailure::Unreachable;
    long status = 0;    // the HTTP status; 0 when none arrived
    std::string detail; // the transport's error text, when there is one
};

} // namespace holdem::net
