#pragma once

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace holdem::core {

struct MessagePanelNames {
    std::string_view panel;
    std::string_view text;
    std::string_view ok;
};

// A screen's message panel (a text and an OK button) showing one message at a time, each of a
// kind from the screen's own enumeration. What OK does is decided by the kind closed, never by
// the text shown, which is translated.
template <class Kind>
class MessagePanel {
public:
    // Looks the views up and hides the panel.
    void bind(ViewBinder& views, MessagePanelNames names) {
        m_panel = views.node(names.panel);
        m_text = views.get<Label>(names.text);
        m_ok = views.get<Button>(names.ok);
        if (m_panel)
            m_panel->set_active(false);
    }

    void show(Kind kind, std::string text) {
        m_kind = kind;
        if (m_text)
            m_text->set_text(std::move(text));
        if (m_panel)
            m_panel->set_active(true);
    }
    // Hides the panel; the kind it showed, or nothing when it was hidden.
    std::optional<Kind> close() {
        if (m_panel)
            m_panel->set_active(false);
        return std::exchange(m_kind, std::nullopt);
    }

    bool shown() const { return m_kind.has_value(); }
    std::optional<Kind> kind() const { return m_kind; }
    // What it says; empty when hidden.
    std::string text() const { return shown() && m_text ? m_text->text() : std::string(); }
    const Ref<Button>& ok_button() const { return m_ok; }

private:
    NodeRef m_panel;
    Ref<Label> m_text;
    Ref<Button> m_ok;
    std::optional<Kind> m_kind;
};

} // namespace holdem::core
