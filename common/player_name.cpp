/*
 * Judges nicknames and derives the key that compares them without regard to case, using utf8proc
 * for the Unicode work. normalized_player_name returns the composed form it has judged, which is
 * the one to store and to pass to player_name_key.
 */
#include "common/player_name.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace holdem {

namespace {

// utf8proc's mapping of the text with `options`; nullopt when the text is not UTF-8.
std::optional<std::string> mapped(std::string_view text, int options) {
    utf8proc_uint8_t* result = nullptr;
    const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                     static_cast<utf8proc_ssize_t>(text.size()), &result,
                                     static_cast<utf8proc_option_t>(options));
    // utf8proc_map allocates the result with malloc and leaves freeing it to the caller, so it is
    // owned before either return.
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(result, &std::free);
    if (length < 0)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
}

// Other number categories are left out, so "²" (No) is refused.
bool is_letter_or_digit(utf8proc_int32_t code_point) {
    switch (utf8proc_category(code_point)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
        return true;
    default:
        return false;
    }
}

// The number of code points when all are letters or digits; nullopt otherwise or for bad UTF-8.
std::optional<std::size_t> letters_and_digits(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        utf8proc_int32_t code_point = 0;
        const auto used = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                           static_cast<utf8proc_ssize_t>(text.size() - at), &code_point);
        if (used <= 0 || !is_letter_or_digit(code_point))
            return std::nullopt;
        at += static_cast<std::size_t>(used);
    }
    return count;
}

} // namespace

std::optional<std::string> normalized_player_name(std::string_view text) {
    // Composing must come first: "e" followed by a combining accent contains a mark, which would
    // be refused, but it composes to the single letter "é".
    auto nfc = mapped(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE);
    if (!nfc)
        return std::nullopt;
    const auto count = letters_and_digits(*nfc);
    if (!count || *count < 1 || *count > player_name_max_code_points)
        return std::nullopt;
    return nfc;
}

bool has_only_letters_and_digits(std::string_view text) {
    return letters_and_digits(text).has_value();
}

bool is_placeholder_player_name(std::string_view name) {
    constexpr std::size_t generated_length = 10; // "UserName_" and one digit
    std::size_t code_points = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. "UserName_1" has 10
    // code points and is no placeholder; "UserName_12" has 11 and is one.
    for (const char byte : name)
        code_points += (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    return name.find("UserName_") != std::string_view::npos && code_points > generated_length;
}

// Case folding can lengthen a name ("ß" becomes "ss"), so the key is for comparing, not for
// display.
std::string player_name_key(std::string_view normalized) {
    return mapped(normalized, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD).value_or("");
}

} // namespace holdem
