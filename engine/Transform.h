#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// Composition reads right to left: (parent * child).apply(p) == parent.apply(child.apply(p)).
#include "engine/Geometry.h"

namespace engine {

struct Transform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Transform identity() { return {}; }
    static Transform translation(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform operator*(const Transform& o) const;
    // The inverse; a singular transform (a scale of 0) inverts to a transform that maps every
    // point far outside any rectangle, so hit tests on invisible-by-scale nodes miss.
    Transform inverse() const;
    // The axis-aligned bounds of a rectangle after this transform.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace engine
