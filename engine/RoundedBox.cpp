#include "engine/RoundedBox.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace engine {

// A box with rounded corners, drawn as a middle band and one thin strip per row of the corners.
void fillRoundedRect(Renderer& renderer, const Rect& box, float radius, const Color4B& color) {
    const Transform identity = Transform::identity();
    const float r = std::min(radius, std::min(box.size.width, box.size.height) * 0.5f);
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    renderer.fillRect({x, y + r, w, h - 2 * r}, identity, color);
    const int rows = static_cast<int>(std::ceil(r));
    for (int i = 0; i < rows; ++i) {
        const float rowHeight = std::min(1.0f, r - i);
        const float dy = r - (i + 0.5f * rowHeight);
        const float inset = r - std::sqrt(std::max(0.0f, r * r - dy * dy));
        renderer.fillRect({x + inset, y + i, w - 2 * inset, rowHeight}, identity, color);
        renderer.fillRect({x + inset, y + h - i - rowHeight, w - 2 * inset, rowHeight}, identity,
                          color);
    }
}

}  // namespace engine
