/*
 * Computes one uniform scale and centring offsets for a design area in a frame, then converts
 * points both ways with them, flipping the y axis.
 */
#include "engine/Letterbox.h"

#include <algorithm>

namespace engine {

Letterbox Letterbox::fit(const Size& frame, const Size& design) {
    Letterbox box;
    box.design = design;
    if (frame.width <= 0.0f || frame.height <= 0.0f || design.width <= 0.0f ||
        design.height <= 0.0f) {
        // Scales stay 1 and offsets 0, so toDesign() does not divide by zero.
        return box;
    }
    const float stretchX = frame.width / design.width;
    const float stretchY = frame.height / design.height;
    const float scale = std::min(stretchX, stretchY);
    box.scaleX = scale;
    box.scaleY = scale;
    box.left = (frame.width - design.width * scale) * 0.5f;
    box.top = (frame.height - design.height * scale) * 0.5f;
    // For 1366 x 768 in 1920 x 1080 the scale is about 1.4056 and top about 0.26, so top becomes 0
    // and scaleY 1.40625.
    if (box.left <= 0.5f) {
        box.left = 0.0f;
        box.scaleX = stretchX;
    }
    if (box.top <= 0.5f) {
        box.top = 0.0f;
        box.scaleY = stretchY;
    }
    return box;
}

Vec2 Letterbox::toPixels(const Vec2& point) const {
    return {left + point.x * scaleX, top + (design.height - point.y) * scaleY};
}

Vec2 Letterbox::toDesign(const Vec2& pixel) const {
    return {(pixel.x - left) / scaleX, design.height - (pixel.y - top) / scaleY};
}

Rect Letterbox::pixelRect() const {
    return {left, top, design.width * scaleX, design.height * scaleY};
}

}  // namespace engine
