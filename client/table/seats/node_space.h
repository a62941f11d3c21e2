#pragma once

#include "client/core/scene/geometry.h"

namespace holdem::core {
class Node;
}

namespace holdem::table {

// A point given in `of`'s own space (its pivot is the origin), seen in `space`'s own space. Both
// nodes stand in one tree; layout follows the drawing: anchors in the parent's rectangle, then the
// position, the turn about the depth axis and the scale.
core::Vec3 point_in(const core::Node& space, const core::Node& of, core::Vec3 point = {});

// Moves the node under the new parent so that it stays where it is drawn.
void set_parent_keeping_place(core::Node& node, core::Node& new_parent);

} // namespace holdem::table
