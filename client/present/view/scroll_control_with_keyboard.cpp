#include "client/present/view/scroll_control_with_keyboard.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"

namespace holdem::present {

using namespace core;

namespace {

// Normalised distance one content unit moves along an axis; 0 when nothing can scroll.
double step(double content, double view) {
    return content > view ? 1.0 / (content - view) : 0.0;
}

} // namespace

ScrollControlWithKeyboard::ScrollControlWithKeyboard(Ref<ScrollView> scroll, KeyHeld key_held)
    : scrollRect(std::move(scroll)), m_key_held(std::move(key_held)) {}

void ScrollControlWithKeyboard::awake() {
    if (FrameLoop* loop = FrameLoop::current())
        m_update = loop->add_update([self = ref_of(*this)] {
            if (self && self->active_and_enabled())
                self->Update();
        });
}

void ScrollControlWithKeyboard::Update() {
    if (!scrollRect || !m_key_held)
        return;
    ScrollView& view = *scrollRect;
    Node* content = view.content();
    if (!content)
        return;
    Vec2 position = view.normalized_position();
    const Vec2 before = position;
    // Moving the content right shows more of its left: the position goes towards 0 (and towards
    // 1, the top, when the content moves down). The view clamps each axis at its end.
    if (view.horizontal()) {
        const double dx = sensitivity * step(content->size().x, view.node().size().x);
        if (m_key_held(Key::LeftArrow))
            position.x = position.x < 0 ? 0 : position.x - dx;
        else if (m_key_held(Key::RightArrow))
            position.x = position.x > 1 ? 1 : position.x + dx;
    }
    if (view.vertical()) {
        const double dy = sensitivity * step(content->size().y, view.node().size().y);
        if (m_key_held(Key::UpArrow))
            position.y = position.y > 1 ? 1 : position.y + dy;
        else if (m_key_held(Key::DownArrow))
            position.y = position.y < 0 ? 0 : position.y - dy;
    }
    if (position != before)
        view.set_normalized_position(position);
}

} // namespace holdem::present
