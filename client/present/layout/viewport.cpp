/*
 * Compares the screen's aspect with the layout's fixed one and shrinks the viewport on one axis,
 * centred.
 */
#include "client/present/layout/viewport.h"

#include <cmath>

namespace holdem::present {

bool screen_matches_layout(core::ScreenSize screen, LayoutMode layout) {
    return layout == LayoutMode::Horizontal ? screen.width > screen.height : screen.height > screen.width;
}

std::optional<ViewportRect> fixed_aspect_viewport(LayoutMode layout, core::ScreenSize screen,
                                                  ViewportRect current) {
    // A square screen matches neither layout and also yields nothing.
    if (!screen_matches_layout(screen, layout))
        return std::nullopt;
    const double aspect = static_cast<double>(screen.width) / screen.height;
    const double x = aspect * (layout == LayoutMode::Horizontal ? 0.5625 : 1.7777778);
    ViewportRect rect = current;
    // The 9:16 factor is written to seven places, so an exact 9:16 screen lands a hair above 1.
    constexpr double same_aspect = 1e-6;
    if (std::abs(x - 1) < same_aspect)
        return rect;
    // A 1600 x 1200 horizontal screen gives x = 0.75: height 0.75 with y 0.125. A 2400 x 1080 one
    // gives 1.25: width 0.8 with x 0.1. The other axis keeps its current values.
    if (x < 1) {
        rect.height = x;
        rect.y = (1 - x) / 2;
    } else if (x > 1) {
        rect.width = 1 / x;
        rect.x = (1 - 1 / x) / 2;
    }
    return rect;
}

} // namespace holdem::present
