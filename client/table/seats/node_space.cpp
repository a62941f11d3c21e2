/*
 * Converts points between the spaces of two nodes by way of the space outside their tree's root. A
 * point climbs from its own node through each parent to the top, then descends the target's chain,
 * where one node's layout is undone at a time.
 */
#include "client/table/seats/node_space.h"

#include "client/core/scene/node.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace holdem::table {
namespace {

using core::Node;
using core::Vec3;

// Where the node's origin stands in its parent's space before its own position.
core::Vec2 anchor_of(const Node& node) {
    const Node* parent = node.parent();
    if (!parent)
        return {};
    const core::Vec2 size = parent->size();
    const core::Vec2 parent_pivot = parent->pivot();
    const core::Vec2 min = node.anchor_min();
    const core::Vec2 max = node.anchor_max();
    const core::Vec2 pivot = node.pivot();
    // With a parent 200 wide and its pivot at 0.5, anchors of 0 and 0 give x = -100. Anchors
    // stretched from 0 to 1 with a node pivot of 0.25 give -100 + 50 = -50.
    return {-parent_pivot.x * size.x + (min.x + (max.x - min.x) * pivot.x) * size.x,
            -parent_pivot.y * size.y + (min.y + (max.y - min.y) * pivot.y) * size.y};
}

double radians(const Node& node) {
    return node.rotation().z * std::numbers::pi / 180;
}

Vec3 to_parent(const Node& node, Vec3 point) {
    const Vec3 scale = node.scale();
    const double x = point.x * scale.x;
    const double y = point.y * scale.y;
    const double turn = radians(node);
    const core::Vec2 anchor = anchor_of(node);
    const Vec3 position = node.position();
    return {anchor.x + position.x + x * std::cos(turn) - y * std::sin(turn),
            anchor.y + position.y + x * std::sin(turn) + y * std::cos(turn), position.z + point.z * scale.z};
}

// A scale of 0 squashes the space to a point: every point of the parent maps to its origin.
double unscale(double value, double scale) {
    return scale == 0 ? 0 : value / scale;
}

// Undoes to_parent in reverse order: offset first, then the turn by the opposite angle, then the
// scale.
Vec3 from_parent(const Node& node, Vec3 point) {
    const core::Vec2 anchor = anchor_of(node);
    const Vec3 position = node.position();
    const double x = point.x - anchor.x - position.x;
    const double y = point.y - anchor.y - position.y;
    const double turn = radians(node);
    const Vec3 scale = node.scale();
    return {unscale(x * std::cos(turn) + y * std::sin(turn), scale.x),
            unscale(-x * std::sin(turn) + y * std::cos(turn), scale.y),
            unscale(point.z - position.z, scale.z)};
}

Vec3 to_root(const Node& node, Vec3 point) {
    for (const Node* at = &node; at; at = at->parent())
        point = to_parent(*at, point);
    return point;
}

Vec3 from_root(const Node& node, Vec3 point) {
    std::vector<const Node*> chain;
    for (const Node* at = &node; at; at = at->parent())
        chain.push_back(at);
    // The chain was gathered from the node upwards, but the root's layout has to be undone first,
    // so it is walked backwards.
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        point = from_parent(**at, point);
    return point;
}

} // namespace

Vec3 point_in(const Node& space, const Node& of, Vec3 point) {
    return from_root(space, to_root(of, point));
}

void set_parent_keeping_place(Node& node, Node& new_parent) {
    // The place must be read before set_parent, because the climb to the root follows the current
    // parents.
    const Vec3 at = to_root(node, {});
    node.set_parent(new_parent);
    const Vec3 in_parent = from_root(new_parent, at);
    // The anchor depends on the new parent's size and pivot, so it is taken after the move. A
    // target x of 30 with an anchor of -100 needs a position of 130.
    const core::Vec2 anchor = anchor_of(node);
    node.set_position({in_parent.x - anchor.x, in_parent.y - anchor.y, in_parent.z});
}

} // namespace holdem::table
