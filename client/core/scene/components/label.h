/*
 * Holds a label's text with its markup intact, next to its font, size and alignment, while colour,
 * opacity and fades come from Graphic. The plain text and the runs are worked out from the stored
 * string on each call, so set_text() has no cached result to refresh.
 */
#pragma once

#include "client/core/scene/components/graphic.h"
#include "client/core/scene/rich_text.h"

#include <string>
#include <vector>

namespace holdem::core {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Text, possibly with <color=#RRGGBB>...</color> and <size=N>...</size> markup.
class Label : public Graphic {
public:
    // Graphic's copy takes the displayed alpha but not a running fade, so a label cloned in
    // mid-fade stays at the opacity it had then.
    std::unique_ptr<Component> clone() const override { return std::make_unique<Label>(*this); }

    const std::string& text() const { return m_text; }
    void set_text(std::string text) { m_text = std::move(text); }
    // The text without markup, as a reader sees it.
    std::string plain_text() const { return core::plain_text(m_text); }
    std::vector<TextRun> runs() const { return parse_rich_text(m_text); }
    int font_size() const { return m_font_size; }
    void set_font_size(int size) { m_font_size = size; }
    TextAlignment alignment() const { return m_alignment; }
    void set_alignment(TextAlignment alignment) { m_alignment = alignment; }
    // Font asset name; "" is the default font.
    const std::string& font() const { return m_font; }
    void set_font(std::string font) { m_font = std::move(font); }

private:
    std::string m_text;
    int m_font_size = 24;
    TextAlignment m_alignment = TextAlignment::MiddleCenter;
    std::string m_font;
};

} // namespace holdem::core
