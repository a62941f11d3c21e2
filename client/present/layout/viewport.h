#pragma once

#include "client/core/device.h"
#include "client/present/layout/resolution_controller.h"

#include <optional>

namespace holdem::present {

// A camera's drawing area, normalised to the screen (0..1 each way, origin bottom-left).
struct ViewportRect {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
    friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
};

// Whether the screen has turned for the layout yet (wider than high, or higher than wide).
bool screen_matches_layout(core::ScreenSize screen, LayoutMode layout);

// The fixed 16:9 (horizontal) or 9:16 (vertical) area inside the current viewport, with bars on
// the spare sides. Nothing while the screen has not turned to the layout yet: the caller keeps
// waiting and asks again in a later frame.
std::optional<ViewportRect> fixed_aspect_viewport(LayoutMode layout, core::ScreenSize screen,
                                                  ViewportRect current = {});

} // namespace holdem::present
