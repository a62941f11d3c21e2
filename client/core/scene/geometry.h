#pragma once

namespace holdem::core {

struct Vec2 {
    double x = 0;
    double y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

// The point the share t of the way from `from` to `to` (t is not clamped).
constexpr Vec3 lerp(Vec3 from, Vec3 to, double t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

// Components 0..1.
struct Color {
    double r = 1;
    double g = 1;
    double b = 1;
    double a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace holdem::core
