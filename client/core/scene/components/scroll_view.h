#pragma once

#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/listeners.h"
#include "client/core/scene/ref.h"

#include <string>

namespace holdem::core {

// A scrolled area. Position (0,0) shows the bottom-left of the content, (0,1) the top.
class ScrollView : public Component {
public:
    std::unique_ptr<Component> clone() const override;

    Vec2 normalized_position() const { return m_position; }
    // Each axis clamped to 0..1.
    void set_normalized_position(Vec2 position, Notify notify = Notify::Yes);
    bool horizontal() const { return m_horizontal; }
    void set_horizontal(bool on) { m_horizontal = on; }
    bool vertical() const { return m_vertical; }
    void set_vertical(bool on) { m_vertical = on; }
    // The scrolled child. Scene files name it by path from the scroll view's node.
    Node* content() const;
    void set_content(Node* content);
    const std::string& content_path() const { return m_content_path; }
    void set_content_path(std::string path) { m_content_path = std::move(path); }
    Listeners<Vec2>& on_value_changed() { return m_on_value_changed; }

private:
    Vec2 m_position{0, 1};
    bool m_horizontal = false;
    bool m_vertical = true;
    std::string m_content_path;
    NodeRef m_content;
    Listeners<Vec2> m_on_value_changed;
};

} // namespace holdem::core
