/*
 * Checks names and relative paths before they are used to find assets. Both public checks rest on
 * valid_segment: a plain name is one segment, a path is a series of them split at '/'.
 */
#include "client/present/assets/asset_name.h"

namespace holdem::present {

namespace {

bool forbidden_character(char c) {
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and count as
    // control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '\\' || c == ':';
}

bool valid_segment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..")
        return false;
    for (char c : segment)
        if (forbidden_character(c) || c == '/')
            return false;
    return true;
}

} // namespace

bool is_plain_asset_name(std::string_view name) {
    return valid_segment(name);
}

bool is_safe_asset_path(std::string_view path) {
    if (path.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        // "/a", "a/" and "a//b" each produce an empty segment and are refused.
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!valid_segment(segment))
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::optional<std::string> asset_name_under(std::string_view prefix, std::string_view name) {
    if (!is_plain_asset_name(name))
        return std::nullopt;
    // Only the name is checked; the prefix is taken as given.
    std::string joined(prefix);
    joined += name;
    return joined;
}

} // namespace holdem::present
