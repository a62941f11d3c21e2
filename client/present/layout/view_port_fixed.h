#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/component.h"
#include "client/core/scene/geometry.h"
#include "client/core/scene/ref.h"

namespace holdem::present {

// The size of a horizontally scrolling card strip: as wide as the screen in the strip's units
// (its root's horizontal scale) plus the grid's spacing on both sides, 400 high.
core::Vec2 card_strip_size(double screen_width, double root_scale_x, double grid_spacing_x);

// `ViewPortFixed`: sizes its strip one frame after it is first shown.
class ViewPortFixed : public core::Component {
public:
    core::NodeRef Root;
    // The grid of the strip's first child: its horizontal spacing.
    double Content_spacing_x = 0;

    void awake() override;

private:
    core::Sequence fit();
};

} // namespace holdem::present
