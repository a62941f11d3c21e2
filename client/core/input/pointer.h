#pragma once

#include "client/core/scene/geometry.h"

namespace holdem::core {

// The primary pointer (mouse or first touch) as seen during one frame.
struct Pointer {
    bool pressed = false;  // went down during this frame
    bool held = false;     // is down now
    bool released = false; // went up during this frame
    Vec2 position;         // screen pixels, origin bottom-left
    // Wheel notches turned during this frame that no scroll view took: positive away from the
    // person (up), negative towards them.
    double wheel = 0;
};

} // namespace holdem::core
