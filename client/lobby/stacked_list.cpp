/*
 * Sizes text rows from an estimate of their wrapped lines and lays rows out downwards in a scroll
 * view's content. The two steps share only the nodes' sizes: stack_from_top reads the heights that
 * fit_height_to_text writes, so rows must be fitted before they are stacked, and stacked again
 * after a height changes. Positions are node centres, with y growing upwards.
 */
#include "client/lobby/stacked_list.h"

#include "client/core/scene/components/label.h"
#include "client/core/scene/node.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace holdem::lobby {
namespace {

constexpr double line_spacing = 1.35;
constexpr double narrow_width = 0.55;
constexpr double text_margin = 24;

// Text width in ems, a code point at a time.
double width_in_ems(std::string_view line) {
    double ems = 0;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // UTF-8 continuation bytes are skipped, so a code point counts once, at its lead byte;
        // leads from 0xE0 start three- and four-byte sequences.
        if ((byte & 0xC0) == 0x80)
            continue;
        ems += byte >= 0xE0 ? 1.0 : narrow_width;
    }
    return ems;
}

} // namespace

void stack_from_top(core::Node& content, double view_height, double gap) {
    std::vector<core::Node*> shown;
    for (core::Node* child : content.children())
        if (child->active_self() && !child->destroy_pending())
            shown.push_back(child);
    // One gap above the first child and one below each: two 30-high children with gap 10 need 90.
    double needed = gap;
    for (const core::Node* child : shown)
        needed += child->size().y + gap;
    const double height = std::max(view_height, needed);
    content.set_size({content.size().x, height});
    // Lowering the centre by half the excess keeps the top edges level: view 100 and height 250
    // give y = -75, and -75 + 125 = 50.
    content.set_position({content.position().x, (view_height - height) / 2, 0});
    double top = height / 2 - gap;
    for (core::Node* child : shown) {
        const double child_height = child->size().y;
        child->set_position({child->position().x, top - child_height / 2, child->position().z});
        top -= child_height + gap;
    }
}

void fit_height_to_text(core::Node& row, const core::Label& label) {
    const double font = label.font_size();
    const double width = std::max(1.0, label.node().size().x);
    const std::string& text = label.plain_text();
    double lines = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        auto end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + from, end - from);
        // An empty line between breaks counts as one, while a trailing break adds none. Fifteen
        // wide characters at font 20 in width 200 give 1.5, so two lines.
        if (end < text.size() || !line.empty())
            lines += std::max(1.0, std::ceil(width_in_ems(line) * font / width));
        from = end + 1;
    }
    const double needed = lines * font * line_spacing + text_margin;
    const double height = std::max(row.size().y, needed);
    const double grown = height - row.size().y;
    row.set_size({row.size().x, height});
    // The label keeps its top at the row's top.
    core::Node& text_node = label.node();
    text_node.set_size({text_node.size().x, text_node.size().y + grown});
}

} // namespace holdem::lobby
