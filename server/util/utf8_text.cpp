/*
 * Counts code points by decoding the text strictly, sequence by sequence, and builds the length
 * check for user text on that count. The first malformed sequence ends the count with no result.
 */
#include "server/util/utf8_text.h"

namespace holdem::server {

std::optional<std::size_t> utf8_code_points(std::string_view text) {
    std::size_t count = 0;
    // The count goes up once per sequence, also on the `continue` for ASCII; the body alone moves
    // i.
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Leads 80 to BF are continuation bytes, and C0 and C1 could only begin overlong forms, so
        // they fall through to the refusal.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which
            // is U+00E9.
            value = value << 6 | (next & 0x3F);
        }
        const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
        // The lead ranges alone let some bad values by: F4 90 80 80 decodes to 0x110000, past the
        // last code point.
        if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return std::nullopt;
        i += length;
    }
    return count;
}

bool fits_code_points(std::string_view text, std::size_t max_code_points, EmptyText empty) {
    const auto length = utf8_code_points(text);
    return length && (empty == EmptyText::Allowed || *length > 0) && *length <= max_code_points;
}

} // namespace holdem::server
