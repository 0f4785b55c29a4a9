#include "engine/TexelBoxes.h"

#include <algorithm>
#include <vector>

namespace engine {

const PartTexels& TexelBoxes::of(TextureId id, const Image& image, const PixelBox& part) {
    const Key key{id, part};
    auto it = found_.find(key);
    if (it == found_.end()) it = found_.emplace(key, find(image, part)).first;
    return it->second;
}

PartTexels TexelBoxes::find(const Image& image, const PixelBox& requested) {
    PartTexels found;
    const PixelBox part = requested.intersect({0, 0, image.width(), image.height()});
    if (part.empty()) return found;
    found.opaque = largestOpaque(image, part);
    // Bands of rows that are not all clear, each as wide as its texels that are not; the
    // neighbours that waste least together are joined until few enough are left.
    std::vector<PixelBox> bands;
    const uint8_t* pixels = image.pixels().data();
    const std::size_t stride = static_cast<std::size_t>(image.width()) * 4;
    bool open = false;
    for (int y = part.y0; y < part.y1; ++y) {
        const uint8_t* row = pixels + y * stride;
        int first = part.x1, last = part.x0 - 1;
        for (int x = part.x0; x < part.x1; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            first = std::min(first, x);
            last = x;
        }
        if (last < first) {
            open = false;
            continue;
        }
        if (!open) bands.push_back({first, y, last + 1, y + 1});
        PixelBox& band = bands.back();
        band = band.unite({first, y, last + 1, y + 1});
        open = true;
    }
    while (bands.size() > PartTexels::MAX_SHOWN) {
        std::size_t best = 0;
        long long bestWaste = -1;
        for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
            const long long waste =
                bands[i].unite(bands[i + 1]).area() - bands[i].area() - bands[i + 1].area();
            if (bestWaste < 0 || waste < bestWaste) bestWaste = waste, best = i;
        }
        bands[best] = bands[best].unite(bands[best + 1]);
        bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    for (const PixelBox& band : bands) {
        found.shown[found.shownCount++] = band;
        found.bounds = found.bounds.unite(band);
    }
    return found;
}

void TexelBoxes::forget(TextureId id) {
    for (auto it = found_.begin(); it != found_.end();) {
        if (it->first.id == id)
            it = found_.erase(it);
        else
            ++it;
    }
}

PixelBox TexelBoxes::largestOpaque(const Image& image, const PixelBox& requested) {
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
