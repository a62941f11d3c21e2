#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace holdem::sio {

// Nesting deeper than this is refused before parsing, so no later recursive walk can exhaust the stack.
inline constexpr int max_json_depth = 128;

// Parses without exceptions; nullopt for invalid or too deeply nested text.
std::optional<nlohmann::ordered_json> parse_json(std::string_view text);

// Compact text; invalid UTF-8 in strings is replaced instead of throwing.
std::string dump_json(const nlohmann::ordered_json& value);

} // namespace holdem::sio
