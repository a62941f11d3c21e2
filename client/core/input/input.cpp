/*
 * Gathers pointer events into one state that holds between frames, while the press, release and
 * wheel values last until end_frame clears them. A press and release within one frame leave both
 * edges set and held false.
 */
#include "client/core/input/input.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/toggle.h"
#include "client/core/scene/node.h"

namespace holdem::core {

void Input::press(Vec2 position) {
    m_pointer.position = position;
    if (!m_pointer.held)
        m_pointer.pressed = true;
    m_pointer.held = true;
}

void Input::move(Vec2 position) {
    m_pointer.position = position;
}

void Input::release(Vec2 position) {
    m_pointer.position = position;
    if (m_pointer.held)
        m_pointer.released = true;
    m_pointer.held = false;
}

void Input::turn_wheel(Vec2 position, double notches) {
    m_pointer.position = position;
    // Adds up within a frame: turns of 1 and 2 read as 3.
    m_pointer.wheel += notches;
}

void Input::end_frame() {
    m_pointer.pressed = false;
    m_pointer.released = false;
    m_pointer.wheel = 0;
}

// A button takes precedence when a node has both components.
bool click(Node& node) {
    if (auto* button = node.get<Button>())
        return button->click();
    if (auto* toggle = node.get<Toggle>())
        return toggle->click();
    return false;
}

} // namespace holdem::core
