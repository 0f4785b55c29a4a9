#include "engine/CoverBox.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Along one axis, the pixels whose centres c map into [a, b) by texel = base + scale * (c -
// origin) / length: [from, to), less a pixel at each end (inward) or with one more at each end
// (outward).
void axisRange(double origin, double length, double base, double scale, double a, double b,
               bool inward, int& from, int& to) {
    from = to = 0;
    if (scale == 0 || length == 0 || !(a < b)) return;
    const double c0 = origin + length * (a - base) / scale;
    const double c1 = origin + length * (b - base) / scale;
    const double lo = std::min(c0, c1), hi = std::max(c0, c1);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    if (inward) {
        // x + 0.5 within [lo + 1, hi - 1].
        from = static_cast<int>(std::ceil(lo + 0.5));
        to = static_cast<int>(std::floor(hi - 1.5)) + 1;
    } else {
        // x + 0.5 within [lo - 1, hi + 1].
        from = static_cast<int>(std::floor(lo - 1.5));
        to = static_cast<int>(std::ceil(hi + 0.5)) + 1;
    }
}

// The pixels of an upright quad whose texels lie in [ax, bx) x [ay, by).
PixelBox quadPixels(const DrawCommand& c, double ax, double bx, double ay, double by, bool inward) {
    const Rect& src = c.source;
    int x0, x1, y0, y1;
    if (!c.sourceRotated) {
        // Columns give tx = src.x + width * s, rows ty = src.y + height - height * t.
        axisRange(c.origin.x, c.u.x, src.origin.x, src.size.width, ax, bx, inward, x0, x1);
        axisRange(c.origin.y, c.v.y, src.origin.y + src.size.height, -src.size.height, ay, by,
                  inward, y0, y1);
    } else {
        // Stored turned: columns give ty = src.y + height * s, rows tx = src.x + width * t.
        axisRange(c.origin.x, c.u.x, src.origin.y, src.size.height, ay, by, inward, x0, x1);
        axisRange(c.origin.y, c.v.y, src.origin.x, src.size.width, ax, bx, inward, y0, y1);
    }
    if (x1 <= x0 || y1 <= y0) return {};
    return PixelBox{x0, y0, x1, y1}.intersect(c.box);
}

}  // namespace

PixelBox quadCover(const DrawCommand& c, const PixelBox& opaque) {
    if (opaque.empty()) return {};
    // Texel coordinates strictly inside the opaque texels, one to spare on each side: the
    // painter's texel of such a pixel is opaque even if its float walk lands a little off.
    return quadPixels(c, opaque.x0 + 1.0, opaque.x1 - 1.0, opaque.y0 + 1.0, opaque.y1 - 1.0, true);
}

PixelBox quadShown(const DrawCommand& c, const PixelBox& texels) {
    if (texels.empty()) return {};
    // A texel to spare on each side as well.
    return quadPixels(c, texels.x0 - 1.0, texels.x1 + 1.0, texels.y0 - 1.0, texels.y1 + 1.0, false);
}

PixelBox fillCover(const DrawCommand& c) {
    int x0, x1, y0, y1;
    axisRange(c.origin.x, c.u.x, 0, 1, 0, 1, true, x0, x1);
    axisRange(c.origin.y, c.v.y, 0, 1, 0, 1, true, y0, y1);
    if (x1 <= x0 || y1 <= y0) return {};
    return PixelBox{x0, y0, x1, y1}.intersect(c.box);
}

}  // namespace engine
