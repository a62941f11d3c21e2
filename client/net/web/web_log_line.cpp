/*
 * Builds the log lines for web calls. An answer is copied, masked by member name, written as
 * compact JSON and then searched for the current token, which catches a token sitting under a
 * harmless key or inside a longer string. Failures print only a reason.
 */
#include "client/net/web/web_log_line.h"

#include <algorithm>
#include <cctype>

namespace holdem::net {
namespace {

std::string lowered(std::string_view key) {
    std::string lower(key);
    // Taking unsigned char matters: tolower is undefined for negative values, which bytes above
    // 127 can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool names_a_secret(std::string_view key) {
    const std::string lower = lowered(key);
    // Found anywhere in the key, so "accessToken" matches, while "name" below must be the whole
    // key and "nickname" stays readable.
    if (lower.find("token") != std::string::npos)
        return true;
    // A person's real name, country, unique id and e-mail, and what they own.
    if (lower == "name" || lower == "country" || lower == "uuid" || lower == "email")
        return true;
    return lower.find("money") != std::string::npos || lower == "cash" || lower == "depositcheck";
}

std::string endpoint_of(std::string_view url) {
    const auto slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

void mask_secret_members(Json& value) {
    if (value.is_array()) {
        for (auto& item : value)
            mask_secret_members(item);
        return;
    }
    if (!value.is_object())
        return;
    // A matching key loses its whole value, even an object or array; other members are searched
    // further down.
    for (auto& [key, member] : value.items()) {
        if (names_a_secret(key))
            member = redacted_text;
        else
            mask_secret_members(member);
    }
}

void mask_occurrences(std::string& text, const std::string& secret) {
    // An empty string is found at every position, so the loop below would keep inserting the mask.
    if (secret.empty())
        return;
    // The search goes on behind the inserted mask, so a secret that is itself part of the mask
    // text cannot match again forever.
    for (auto at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + redacted_text.size()))
        text.replace(at, secret.size(), redacted_text);
}

} // namespace

std::string web_log_line(std::string_view url, const Json& answer, const std::optional<std::string>& token) {
    Json masked = answer;
    mask_secret_members(masked);
    // The replace handler swaps invalid UTF-8 for a substitute character, where the default one
    // would throw.
    std::string text = masked.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (token)
        mask_occurrences(text, *token);
    return endpoint_of(url) + " 완료 - " + text;
}

std::string web_failure_line(std::string_view url, const WebCallFailure& failure) {
    std::string reason;
    switch (failure.kind) {
    case WebFailure::Unreachable:
        reason = failure.detail.empty() ? "no answer" : failure.detail;
        break;
    case WebFailure::HttpStatus:
        reason = "HTTP " + std::to_string(failure.status);
        break;
    case WebFailure::NotJson:
        reason = "the answer is not JSON";
        break;
    }
    return endpoint_of(url) + " 실패 - " + reason;
}

} // namespace holdem::net
