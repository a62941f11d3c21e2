#pragma once

#include "client/core/input/pointer.h"

namespace holdem::core {

class Button;
class Node;

// Input fed by the front end (or a test) between frames and read by the core during a frame.
class Input {
public:
    const Pointer& pointer() const { return m_pointer; }

    void press(Vec2 position);
    void move(Vec2 position);
    void release(Vec2 position);
    // A wheel turned over `position` by `notches` (fractions from fine-grained wheels add up).
    void turn_wheel(Vec2 position, double notches);
    // Called by the frame loop when a frame ends: pressed and released last one frame.
    void end_frame();

private:
    Pointer m_pointer;
};

// Delivers a click to the node's button (or toggle), as the front end does after its hit test.
// Returns whether it was taken (a missing, disabled, non-interactable or inactive control does not).
bool click(Node& node);

} // namespace holdem::core
