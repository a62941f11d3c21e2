#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace holdem::server {

// The number of code points of well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); nullopt for anything else, which the JSON writer could not put on the wire.
std::optional<std::size_t> utf8_code_points(std::string_view text);

enum class EmptyText { Refused, Allowed };
// Well-formed UTF-8 of at most max_code_points code points (and not empty unless allowed).
bool fits_code_points(std::string_view text, std::size_t max_code_points,
                      EmptyText empty = EmptyText::Refused);

} // namespace holdem::server
