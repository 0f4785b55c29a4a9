#include "engine/OpaqueTexels.h"

#include <vector>

namespace engine {

const PixelBox& OpaqueTexels::within(TextureId id, const Image& image, const PixelBox& part) {
    const Key key{id, part};
    auto it = found_.find(key);
    if (it == found_.end()) it = found_.emplace(key, largest(image, part)).first;
    return it->second;
}

void OpaqueTexels::forget(TextureId id) {
    for (auto it = found_.begin(); it != found_.end();) {
        if (it->first.id == id)
            it = found_.erase(it);
        else
            ++it;
    }
}

PixelBox OpaqueTexels::largest(const Image& image, const PixelBox& requested) {
    const PixelBox part = requested.intersect({0, 0, image.width(), image.height()});
    if (part.empty()) return {};
    const int w = part.x1 - part.x0;
    // Row by row, each column's run of opaque texels ending at the row (its height); the
    // largest rectangle under that skyline, by a stack of rising heights, is the largest one
    // ending at the row.
    std::vector<int> height(static_cast<std::size_t>(w) + 1, 0);  // a zero column closes the row
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(w) + 1);
    const uint8_t* pixels = image.pixels().data();
    const std::size_t stride = static_cast<std::size_t>(image.width()) * 4;
    long long bestArea = 0;
    PixelBox best;
    for (int y = part.y0; y < part.y1; ++y) {
        const uint8_t* row = pixels + y * stride + static_cast<std::size_t>(part.x0) * 4;
        for (int i = 0; i < w; ++i) height[i] = row[i * 4 + 3] == 255 ? height[i] + 1 : 0;
        stack.clear();
        for (int i = 0; i <= w; ++i) {
            while (!stack.empty() && height[stack.back()] >= height[i]) {
                const int h = height[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long long area = static_cast<long long>(h) * (i - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {part.x0 + left, y + 1 - h, part.x0 + i, y + 1};
                }
            }
            stack.push_back(i);
        }
    }
    return best;
}

}  // namespace engine
