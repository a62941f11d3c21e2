/*
 * Looks for the busy phrase first, so a body without it is never parsed.
 */
#include "client/net/web/retry_rule.h"

#include "common/json_text.h"

namespace holdem::net {

bool asks_to_retry(std::string_view body) {
    if (body.find("Please try again later.") == std::string_view::npos)
        return false;
    return !Json::accept(body);
}

} // namespace holdem::net
