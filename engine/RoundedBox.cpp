#include "engine/RoundedBox.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace engine {

namespace {

constexpr int MAX_CORNER_ROWS = 128;

// Fills the strips of one corner side, the rows i in [first, last), merging neighbours that
// came out alike once cut to the clip (the rows of a large corner beyond the clip's sides).
template <class RowAt>
void fillRows(Renderer& renderer, int first, int last, const RowAt& rowAt, const Rect& clip,
              const Color4B& color) {
    const Transform identity = Transform::identity();
    bool open = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = first; i < last; ++i) {
        const Rect row = rowAt(i);
        const float rx0 = std::max(row.getMinX(), clip.getMinX());
        const float rx1 = std::min(row.getMaxX(), clip.getMaxX());
        const float ry0 = std::max(row.getMinY(), clip.getMinY());
        const float ry1 = std::min(row.getMaxY(), clip.getMaxY());
        if (rx1 <= rx0 || ry1 <= ry0) continue;
        if (open && rx0 == x0 && rx1 == x1 &&
            (std::abs(ry0 - y1) < 1e-3f || std::abs(ry1 - y0) < 1e-3f)) {
            y0 = std::min(y0, ry0);
            y1 = std::max(y1, ry1);
            continue;
        }
        if (open) renderer.fillRect({x0, y0, x1 - x0, y1 - y0}, identity, color);
        open = true;
        x0 = rx0, x1 = rx1, y0 = ry0, y1 = ry1;
    }
    if (open) renderer.fillRect({x0, y0, x1 - x0, y1 - y0}, identity, color);
}

}  // namespace

// A box with rounded corners, drawn as a middle band and one thin strip per row of the corners,
// only where the clip lets them show.
void fillRoundedRect(Renderer& renderer, const Rect& box, float radius, const Color4B& color,
                     const Rect& clip) {
    const float r = std::min(radius, std::min(box.size.width, box.size.height) * 0.5f);
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    const Rect band{x, y + r, w, h - 2 * r};
    const float bx0 = std::max(band.getMinX(), clip.getMinX());
    const float bx1 = std::min(band.getMaxX(), clip.getMaxX());
    const float by0 = std::max(band.getMinY(), clip.getMinY());
    const float by1 = std::min(band.getMaxY(), clip.getMaxY());
    if (bx1 > bx0 && by1 > by0)
        renderer.fillRect({bx0, by0, bx1 - bx0, by1 - by0}, Transform::identity(), color);

    // One strip per row of a corner, as high as a design unit; a corner larger than
    // MAX_CORNER_ROWS units is drawn in that many taller strips, so that it costs no more.
    const int unitRows = static_cast<int>(std::ceil(r));
    const int rows = std::min(unitRows, MAX_CORNER_ROWS);
    const float step = rows == unitRows ? 1.0f : r / static_cast<float>(rows);
    const auto strip = [&](int i, bool top) {
        const float from = static_cast<float>(i) * step;
        const float rowHeight = std::min(step, r - from);
        const float dy = r - (from + 0.5f * rowHeight);
        const float inset = r - std::sqrt(std::max(0.0f, r * r - dy * dy));
        const float rowY = top ? y + h - from - rowHeight : y + from;
        return Rect{x + inset, rowY, w - 2 * inset, rowHeight};
    };
    // Only the rows that reach into the clip are looked at.
    const auto rowRange = [&](float from, float to, int& first, int& last) {
        first = std::clamp(static_cast<int>(std::floor(from / step)) - 1, 0, rows);
        last = std::clamp(static_cast<int>(std::ceil(to / step)) + 1, first, rows);
    };
    int first = 0, last = 0;
    rowRange(clip.getMinY() - y, clip.getMaxY() - y, first, last);
    fillRows(
        renderer, first, last, [&](int i) { return strip(i, false); }, clip, color);
    rowRange(y + h - clip.getMaxY(), y + h - clip.getMinY(), first, last);
    fillRows(
        renderer, first, last, [&](int i) { return strip(i, true); }, clip, color);
}

void fillRoundedRect(Renderer& renderer, const Rect& box, float radius, const Color4B& color) {
    fillRoundedRect(renderer, box, radius, color, box);
}

}  // namespace engine
