/*
 * Composes, inverts and applies 2D affine transforms to rectangles, without changing the operands.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <limits>

namespace engine {

Transform Transform::operator*(const Transform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// Divides the adjugate by the determinant. For a scale of 2 with tx = 10, det is 4, so the result
// has a = 0.5 and tx = (0 - 2 * 10) / 4 = -5.
Transform Transform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) {
        const float far = std::numeric_limits<float>::max();
        return {0.0f, 0.0f, 0.0f, 0.0f, far, far};
    }
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect Transform::applyToRect(const Rect& r) const {
    // All four corners are needed: after a rotation or skew, any of them may hold an extreme.
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
