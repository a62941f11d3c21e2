#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/listeners.h"

#include <string>

namespace holdem::core {

enum class TextContent { Standard, Password, IntegerNumber, DecimalNumber, Alphanumeric };

// A mid grey that reads on light and dark fields alike.
inline constexpr Color default_placeholder_color{0.54, 0.54, 0.54, 1};

// An editable text. The front end shows Password content masked and feeds the player's edits
// through set_text and submit.
class TextField : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<TextField>(*this); }

    bool interactable() const { return m_interactable; }
    void set_interactable(bool interactable) { m_interactable = interactable; }
    const std::string& text() const { return m_text; }
    // Cut to the character limit (in UTF-8 characters) when one is set; handlers run on change.
    void set_text(std::string text, Notify notify = Notify::Yes);
    TextContent content() const { return m_content; }
    void set_content(TextContent content) { m_content = content; }
    bool masked() const { return m_content == TextContent::Password; }
    // 0: no limit.
    int character_limit() const { return m_character_limit; }
    void set_character_limit(int limit) { m_character_limit = limit; }
    const std::string& placeholder() const { return m_placeholder; }
    void set_placeholder(std::string text) { m_placeholder = std::move(text); }
    // The colour of the placeholder text, shown while the field is empty.
    Color placeholder_color() const { return m_placeholder_color; }
    void set_placeholder_color(Color color) { m_placeholder_color = color; }
    bool focused() const { return m_focused; }
    void set_focused(bool focused) { m_focused = focused; }
    // What the front end shows: the text, or one '*' per character when masked.
    std::string display_text() const;

    Listeners<const std::string&>& on_value_changed() { return m_on_value_changed; }
    // The player ends editing (Enter or leaving the field).
    Listeners<const std::string&>& on_submit() { return m_on_submit; }
    void submit();

private:
    bool m_interactable = true;
    std::string m_text;
    TextContent m_content = TextContent::Standard;
    int m_character_limit = 0;
    std::string m_placeholder;
    Color m_placeholder_color = default_placeholder_color;
    bool m_focused = false;
    Listeners<const std::string&> m_on_value_changed;
    Listeners<const std::string&> m_on_submit;
};

} // namespace holdem::core
