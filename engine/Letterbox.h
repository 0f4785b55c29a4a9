#pragma once
// Where the visible design area is shown in a frame of pixels: as large as fits whole, centred,
// with bars on the two sides where the ratios differ (a letterbox above and below, a pillarbox
// left and right). The renderers draw through it and the touches come back through it, so a
// touch lands on what is drawn under it.
//
// Bars of one pixel or less in all are not worth having: that axis is stretched to fill instead, so
// a 1920 x 1080 frame still shows its 1366 design units edge to edge, as before.
#include "engine/Geometry.h"

namespace engine {

struct Letterbox {
    float scaleX = 1.0f;  // pixels per design unit
    float scaleY = 1.0f;
    float left = 0.0f;  // pixels from the frame's top-left corner to the design area's
    float top = 0.0f;
    Size design;  // the design area's size in design units

    // The fit of `design` units into `frame` pixels; the identity when either is empty.
    static Letterbox fit(const Size& frame, const Size& design);

    // Design units (origin bottom-left, y up) to frame pixels (origin top-left, y down), and
    // back. Pixels in the bars map outside the design area.
    Vec2 toPixels(const Vec2& point) const;
    Vec2 toDesign(const Vec2& pixel) const;
    // The frame pixels the design area covers.
    Rect pixelRect() const;
    bool hasBars() const { return left > 0.0f || top > 0.0f; }
};

}  // namespace engine
