#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdem::present::testing {

// The character map of the first face of a TrueType font or collection (.ttf/.ttc), read from the
// file's "cmap" table, so glyph coverage is checked without a font library.
class FontCoverage {
public:
    static std::optional<FontCoverage> load(const std::filesystem::path& file);
    bool has_glyph(char32_t code_point) const;

private:
    struct Range {
        char32_t first;
        char32_t last;
    };
    std::vector<Range> m_ranges; // code points that map to a glyph other than 0
};

// Decodes UTF-8; nothing when the text is not valid UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view text);

} // namespace holdem::present::testing
