/*
 * Turns label markup into runs of text with a colour and a size, and converts colours to and from
 * hex. The parser walks the bytes, gathers plain ones in a pending string and asks tag_at at each
 * "<". A valid tag first flushes the pending text under the style in force, then changes that
 * style; anything else stays as text.
 */
#include "client/core/scene/rich_text.h"

#include <charconv>
#include <cstdio>

namespace holdem::core {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class TagKind { ColorOpen, ColorClose, SizeOpen, SizeClose };

struct Tag {
    TagKind kind;
    // Bytes from "<" through ">", which the parser skips.
    std::size_t length;
    Color color;
    int size = 0;
};

std::optional<int> parse_size(std::string_view digits) {
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The digits must fill the whole value: "12" passes, while "12px", an empty string, "0", "-5"
    // and a number too large for int give nothing.
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0)
        return std::nullopt;
    return value;
}

// A tag at the start of text, if there is a well-formed one.
std::optional<Tag> tag_at(std::string_view text) {
    if (text.starts_with("</color>"))
        return Tag{TagKind::ColorClose, 8, {}, 0};
    if (text.starts_with("</size>"))
        return Tag{TagKind::SizeClose, 7, {}, 0};
    // The first ">" ends the tag. In "<color=#FF0000>" it is at 14, so the value is the 7 bytes
    // from 7 and the length is 15.
    const auto close = text.find('>');
    if (close == std::string_view::npos)
        return std::nullopt;
    if (text.starts_with("<color=")) {
        if (auto color = parse_hex_color(text.substr(7, close - 7)))
            return Tag{TagKind::ColorOpen, close + 1, *color, 0};
        return std::nullopt;
    }
    if (text.starts_with("<size=")) {
        if (auto size = parse_size(text.substr(6, close - 6)))
            return Tag{TagKind::SizeOpen, close + 1, {}, *size};
    }
    return std::nullopt;
}

} // namespace

std::optional<Color> parse_hex_color(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    // Alpha stays 1 when only six digits are given.
    double channels[4] = {1, 1, 1, 1};
    // The length check leaves an even number of digits after "#", so i + 1 stays inside the text.
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = hex_digit(text[i]);
        const int low = hex_digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[channel] = (high * 16 + low) / 255.0;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string to_hex_color(Color color) {
    auto byte = [](double value) {
        const double clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
        // Adding 0.5 rounds to the nearest byte: 0.54 gives 137.7, then 138, written 8A.
        return static_cast<unsigned>(clamped * 255.0 + 0.5);
    };
    // Room for "#", eight digits and the closing zero; the clamp keeps each channel to two digits.
    char buffer[10];
    // Tested after rounding, so an alpha of 0.999 also gets the short form.
    if (byte(color.a) == 255)
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    else
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                      byte(color.a));
    return buffer;
}

std::vector<TextRun> parse_rich_text(std::string_view text) {
    std::vector<TextRun> runs;
    // Separate stacks let the two kinds overlap: in "<color=#FF0000>a<size=9>b</color>c</size>", c
    // has size 9 and no colour.
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::string pending;

    auto flush = [&] {
        if (pending.empty())
            return;
        TextRun run{std::move(pending), std::nullopt, std::nullopt};
        if (!colors.empty())
            run.color = colors.back();
        if (!sizes.empty())
            run.size = sizes.back();
        // Tags around nothing leave no split: "a<size=9></size>b" gives one run, "ab".
        if (!runs.empty() && runs.back().color == run.color && runs.back().size == run.size)
            runs.back().text += run.text;
        else
            runs.push_back(std::move(run));
        // A moved-from string has no promised content, so it is emptied before reuse.
        pending.clear();
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (auto tag = tag_at(text.substr(i))) {
                // A closing tag without its opening one is shown as text.
                const bool stray = (tag->kind == TagKind::ColorClose && colors.empty()) ||
                                   (tag->kind == TagKind::SizeClose && sizes.empty());
                if (!stray) {
                    // Must come before the stacks change, or the text before the tag would take
                    // the style after it.
                    flush();
                    switch (tag->kind) {
                    case TagKind::ColorOpen:
                        colors.push_back(tag->color);
                        break;
                    case TagKind::ColorClose:
                        colors.pop_back();
                        break;
                    case TagKind::SizeOpen:
                        sizes.push_back(tag->size);
                        break;
                    case TagKind::SizeClose:
                        sizes.pop_back();
                        break;
                    }
                    i += tag->length;
                    continue;
                }
            }
        }
        pending += text[i];
        ++i;
    }
    // Writes out the text after the last tag; a tag left open applies to the end.
    flush();
    return runs;
}

// Stray and malformed tags remain, because the parser keeps them as text.
std::string plain_text(std::string_view text) {
    std::string result;
    for (auto& run : parse_rich_text(text))
        result += run.text;
    return result;
}

} // namespace holdem::core
