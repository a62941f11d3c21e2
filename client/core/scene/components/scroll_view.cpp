/*
 * Keeps a scroll position within 0..1 on each axis and finds the content node, by direct reference
 * first and by path otherwise.
 */
#include "client/core/scene/components/scroll_view.h"

#include "client/core/scene/node.h"

#include <algorithm>

namespace holdem::core {

std::unique_ptr<Component> ScrollView::clone() const {
    auto copy = std::make_unique<ScrollView>(*this);
    // The copy finds its own content by path once it sits in its new tree.
    copy->m_content.reset();
    return copy;
}

void ScrollView::set_normalized_position(Vec2 position, Notify notify) {
    const Vec2 clamped{std::clamp(position.x, 0.0, 1.0), std::clamp(position.y, 0.0, 1.0)};
    if (clamped == m_position)
        return;
    // Stored before the handlers run, so they read the new position; (1.4, -0.2) arrives here as
    // (1, 0).
    m_position = clamped;
    if (notify == Notify::Yes)
        m_on_value_changed.invoke(m_position);
}

Node* ScrollView::content() const {
    if (Node* content = m_content.get())
        return content;
    if (m_content_path.empty())
        return nullptr;
    // The result is not stored, so the path is searched again on each call.
    return node().find(m_content_path);
}

void ScrollView::set_content(Node* content) {
    m_content = content ? content->ref() : NodeRef();
}

} // namespace holdem::core
