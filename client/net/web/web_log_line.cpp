#include "client/net/web/web_log_line.h"

#include <algorithm>
#include <cctype>

namespace holdem::net {
namespace {

bool names_a_token(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("token") != std::string::npos;
}

void mask_token_members(Json& value) {
    if (value.is_array()) {
        for (auto& item : value)
            mask_token_members(item);
        return;
    }
    if (!value.is_object())
        return;
    for (auto& [key, member] : value.items()) {
        if (names_a_token(key))
            member = redacted_text;
        else
            mask_token_members(member);
    }
}

void mask_occurrences(std::string& text, const std::string& secret) {
    if (secret.empty())
        return;
    for (auto at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + redacted_text.size()))
        text.replace(at, secret.size(), redacted_text);
}

} // namespace

std::string web_log_line(std::string_view url, const std::optional<Json>& answer,
                         const std::optional<std::string>& token) {
    const auto slash = url.rfind('/');
    std::string line(slash == std::string_view::npos ? url : url.substr(slash + 1));
    line += " 완료 - ";
    if (!answer) {
        line += "null";
        return line;
    }
    Json masked = *answer;
    mask_token_members(masked);
    std::string text = masked.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (token)
        mask_occurrences(text, *token);
    line += text;
    return line;
}

} // namespace holdem::net
