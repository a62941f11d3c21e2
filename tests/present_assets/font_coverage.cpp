/*
 * Works out which characters a TrueType font can draw and splits UTF-8 text into the code points
 * to look up. load() reads the whole file into Bytes, finds the "cmap" table, picks one of its
 * subtables and turns that into ranges of code points, which has_glyph() then searches one by one.
 * Reads past the end of the data give zero or an empty tag, so a cut-off header ends in "not
 * found" instead of an invalid access. decode_utf8() stands apart from the font and shares no
 * state with it.
 */
#include "font_coverage.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace holdem::present::testing {

namespace {

class Bytes {
public:
    explicit Bytes(std::vector<unsigned char> data) : m_data(std::move(data)) {}
    bool has(std::size_t offset, std::size_t length) const {
        // Subtracting after the first comparison avoids offset + length, which could wrap around
        // for a huge offset and wrongly pass.
        return offset <= m_data.size() && length <= m_data.size() - offset;
    }
    std::uint16_t u16(std::size_t offset) const {
        // Font files store the high byte first, so the bytes 01 02 read as 0x0102, which is 258.
        return has(offset, 2) ? static_cast<std::uint16_t>(m_data[offset] << 8 | m_data[offset + 1]) : 0;
    }
    std::uint32_t u32(std::size_t offset) const {
        return has(offset, 4) ? static_cast<std::uint32_t>(u16(offset)) << 16 | u16(offset + 2) : 0;
    }
    std::string tag(std::size_t offset) const {
        return has(offset, 4) ? std::string(m_data.begin() + static_cast<long>(offset),
                                            m_data.begin() + static_cast<long>(offset + 4))
                              : std::string();
    }

private:
    std::vector<unsigned char> m_data;
};

} // namespace

std::optional<FontCoverage> FontCoverage::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const Bytes bytes(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
    std::size_t face = 0;
    if (bytes.tag(0) == "ttcf")
        face = bytes.u32(12); // first face of the collection
    const std::uint16_t table_count = bytes.u16(face + 4);
    std::size_t cmap = 0;
    for (std::uint16_t i = 0; i < table_count; ++i) {
        // Table records follow a 12-byte header and take 16 bytes each, with the table's position
        // at byte 8. That position counts from the start of the file, even inside a collection, so
        // face is not added to it.
        const std::size_t record = face + 12 + i * 16u;
        if (bytes.tag(record) == "cmap")
            cmap = bytes.u32(record + 8);
    }
    if (cmap == 0)
        return std::nullopt;

    // Prefer the full Unicode map (3, 10; format 12), else the BMP map (3, 1; format 4).
    std::size_t subtable = 0;
    const std::uint16_t encodings = bytes.u16(cmap + 2);
    // The order of the records does not matter: the full map overwrites an earlier choice, while
    // the BMP map is taken only if nothing has been chosen yet.
    for (std::uint16_t i = 0; i < encodings; ++i) {
        const std::size_t record = cmap + 4 + i * 8u;
        const auto platform = bytes.u16(record), encoding = bytes.u16(record + 2);
        const std::size_t offset = cmap + bytes.u32(record + 4);
        if (platform == 3 && encoding == 10 && bytes.u16(offset) == 12)
            subtable = offset;
        else if (platform == 3 && encoding == 1 && bytes.u16(offset) == 4 && subtable == 0)
            subtable = offset;
    }
    if (subtable == 0)
        return std::nullopt;

    FontCoverage coverage;
    if (bytes.u16(subtable) == 12) {
        const std::uint32_t groups = bytes.u32(subtable + 12);
        for (std::uint32_t g = 0; g < groups; ++g) {
            const std::size_t group = subtable + 16 + g * 12u;
            const char32_t first = bytes.u32(group), last = bytes.u32(group + 4);
            coverage.m_ranges.push_back({first, last});
        }
        return coverage;
    }
    // The format stores twice the number of segments, hence the division. The extra 2 in the start
    // of "starts" skips a padding field after the end codes.
    const std::size_t segments = bytes.u16(subtable + 6) / 2u;
    const std::size_t ends = subtable + 14, starts = ends + segments * 2 + 2, deltas = starts + segments * 2,
                      range_offsets = deltas + segments * 2;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint16_t first = bytes.u16(starts + s * 2), last = bytes.u16(ends + s * 2);
        const std::uint16_t delta = bytes.u16(deltas + s * 2),
                            range_offset = bytes.u16(range_offsets + s * 2);
        // The counter is 32 bits wide because a 16-bit one would wrap at 0xFFFF and never pass
        // last. The code 0xFFFF only closes the table and is left out.
        for (std::uint32_t c = first; c <= last && c != 0xFFFF; ++c) {
            std::uint16_t glyph;
            if (range_offset == 0) {
                // The sum is meant to wrap at 16 bits: code 0x41 with delta 0xFFC3 gives 0x10004,
                // which is glyph 4.
                glyph = static_cast<std::uint16_t>(c + delta);
            } else {
                // The offset counts in bytes from the position of its own entry, so that position
                // is part of the sum.
                glyph = bytes.u16(range_offsets + s * 2 + range_offset + (c - first) * 2);
                if (glyph != 0)
                    glyph = static_cast<std::uint16_t>(glyph + delta);
            }
            if (glyph == 0)
                continue;
            // Joins neighbouring codes into one range, which keeps the list that has_glyph()
            // searches short.
            if (!coverage.m_ranges.empty() && coverage.m_ranges.back().last + 1 == c)
                coverage.m_ranges.back().last = c;
            else
                coverage.m_ranges.push_back({c, c});
        }
    }
    return coverage;
}

bool FontCoverage::has_glyph(char32_t code_point) const {
    for (const Range& range : m_ranges)
        if (code_point >= range.first && code_point <= range.last)
            return true;
    return false;
}

std::optional<std::u32string> decode_utf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte tell how many bytes follow: 0xED starts with 1110, so two
        // do. A stray continuation byte matches no case and gives -1.
        int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
            return std::nullopt;
        // The mask keeps the payload bits of the first byte. For ED 95 9C it is 0x0F and leaves
        // 0xD; adding six bits from each following byte gives 0x355 and then 0xD55C, the character
        // 한.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 2)
                return std::nullopt;
            code = code << 6 | (next & 0x3F);
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace holdem::present::testing
