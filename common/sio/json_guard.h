#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace holdem::sio {

// Bounds checked in one pass over the text before anything is parsed. Depth keeps later recursive
// walks off the end of the stack; members per object keep parsing linear (an order-keeping object
// checks each new key against all before it); name and string sizes are counted as written.
inline constexpr int max_json_depth = 128;
inline constexpr std::size_t max_json_members = 512;
inline constexpr std::size_t max_json_name_bytes = 256;
inline constexpr std::size_t max_json_string_bytes = 64 * 1024;

// Parses without exceptions; nullopt for invalid text or text beyond the bounds above.
std::optional<nlohmann::ordered_json> parse_json(std::string_view text);

// Compact text; invalid UTF-8 in strings is replaced instead of throwing.
std::string dump_json(const nlohmann::ordered_json& value);

} // namespace holdem::sio
