#include "common/sio/json_guard.h"

#include <array>

namespace holdem::sio {
namespace {

// Counts what the parser would build. Text that is not JSON may count wrongly past its first
// error, but the parser stops there too, so what it builds is always what was counted.
bool within_bounds(std::string_view text) {
    struct Level {
        bool object = false;
        bool expecting_name = false;
        std::size_t members = 0;
    };
    std::array<Level, max_json_depth + 1> levels{};
    int depth = 0; // levels[depth] is the innermost open container; 0 is the top
    bool in_string = false;
    bool escaped = false;
    bool is_name = false;
    std::size_t string_bytes = 0;
    for (const char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"') {
                in_string = false;
                continue;
            }
            ++string_bytes;
            if (string_bytes > (is_name ? max_json_name_bytes : max_json_string_bytes))
                return false;
            continue;
        }
        auto& level = levels[static_cast<std::size_t>(depth)];
        switch (c) {
        case '"':
            in_string = true;
            is_name = level.object && level.expecting_name;
            level.expecting_name = false;
            string_bytes = 0;
            break;
        case '[':
        case '{':
            if (++depth > max_json_depth)
                return false;
            levels[static_cast<std::size_t>(depth)] = Level{c == '{', c == '{', 0};
            break;
        case ']':
        case '}':
            if (depth == 0)
                return false;
            --depth;
            break;
        case ',':
            level.expecting_name = level.object;
            break;
        case ':':
            if (level.object && ++level.members > max_json_members)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

std::optional<nlohmann::ordered_json> parse_json(std::string_view text) {
    if (!within_bounds(text))
        return std::nullopt;
    auto value = nlohmann::ordered_json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::string dump_json(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace holdem::sio
