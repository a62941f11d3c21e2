#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace holdem::server {

// The number of code points of well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); nullopt for anything else, which the JSON writer could not put on the wire.
std::optional<std::size_t> utf8_code_points(std::string_view text);

} // namespace holdem::server
