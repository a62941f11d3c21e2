#pragma once

namespace holdem::core {
class Label;
class Node;
} // namespace holdem::core

// Lists the lobby builds row by row in a scroll view: the scene model has no layout of its own.
namespace holdem::lobby {

// Lays the shown children of a scroll view's content out from its top, `gap` apart, and makes the
// content as tall as they need but never shorter than the view, its top at the view's top.
void stack_from_top(core::Node& content, double view_height, double gap);

// Makes `row` tall enough for the wrapped text of `label` (a child as wide as the row, less its
// margins), never shorter than it was made in the scene. The text's height is estimated from its
// font size: wide (Hangul, CJK) characters count as one em, others as half.
void fit_height_to_text(core::Node& row, const core::Label& label);

} // namespace holdem::lobby
