/*
 * Sizes the strip from a sequence that waits for the component to be shown, then reads the screen
 * width and root scale.
 */
#include "client/present/layout/view_port_fixed.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"
#include "client/present/layout/screen.h"

namespace holdem::present {

core::Vec2 card_strip_size(double screen_width, double root_scale_x, double grid_spacing_x) {
    // A zero scale counts as 1 to avoid dividing by zero. A 1920 screen at scale 0.5 with spacing
    // 10 gives 3840 + 20 = 3860.
    const double scale = root_scale_x != 0 ? root_scale_x : 1;
    return {screen_width / scale + 2 * grid_spacing_x, 400};
}

void ViewPortFixed::awake() {
    if (core::FrameLoop::current())
        sequences().start(fit());
}

core::Sequence ViewPortFixed::fit() {
    co_await core::wait_until([this] { return active_and_enabled(); });
    co_await core::next_frame();
    // Root is resolved after the waits, so a node that has gone by then falls back to scale 1.
    core::Node* root = Root.get();
    const double scale_x = root ? root->scale().x : 1;
    node().set_size(card_strip_size(Screen::instance().size().width, scale_x, Content_spacing_x));
}

} // namespace holdem::present
