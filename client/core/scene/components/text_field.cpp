/*
 * Keeps an editable text that is cut to the character limit before it is compared and stored, and
 * shown as stars when masked.
 */
#include "client/core/scene/components/text_field.h"

namespace holdem::core {

namespace {

bool continuation_byte(char c) {
    // UTF-8 bytes after the first of a character start with the bits 10, so "é" (C3 A9) counts
    // once: C3 & C0 is C0, A9 & C0 is 80.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t utf8_length(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        if (!continuation_byte(c))
            ++count;
    return count;
}

// Keeps the first limit characters, never splitting one.
void cut_to(std::string& text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuation_byte(text[i]))
            continue;
        if (characters == limit) {
            text.resize(i);
            return;
        }
        ++characters;
    }
}

} // namespace

void TextField::set_text(std::string text, Notify notify) {
    if (m_character_limit > 0)
        cut_to(text, static_cast<std::size_t>(m_character_limit));
    // Compared after the cut, so typing at the end of a full field runs no handlers.
    if (text == m_text)
        return;
    m_text = std::move(text);
    if (notify == Notify::Yes)
        m_on_value_changed.invoke(m_text);
}

std::string TextField::display_text() const {
    if (!masked())
        return m_text;
    return std::string(utf8_length(m_text), '*');
}

void TextField::submit() {
    m_on_submit.invoke(m_text);
}

} // namespace holdem::core
