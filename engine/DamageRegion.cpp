#include "engine/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Two boxes become one when their union covers at most this many pixels that neither covers:
// painting a few stray pixels costs less than another pass over the frame's drawing.
constexpr long long MERGE_SLACK = 64 * 64;

// Pixels the union of a and b covers beyond a and b themselves.
long long waste(const PixelBox& a, const PixelBox& b) {
    return a.unite(b).area() - a.area() - b.area() + a.intersect(b).area();
}
}  // namespace

PixelBox PixelBox::intersect(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.empty()) return {};
    return r;
}

PixelBox PixelBox::unite(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DamageRegion::addWholeFrame() {
    boxes_.assign(1, frame_);
}

long long DamageRegion::area() const {
    long long total = 0;
    for (const PixelBox& b : boxes_) total += b.area();
    return total;
}

void DamageRegion::add(const PixelBox& box) {
    const PixelBox clipped = box.intersect(frame_);
    if (clipped.empty() || isWholeFrame()) return;
    mergeInto(clipped);
    while (boxes_.size() > maxBoxes_) {
        // Too many: join the two that waste least together.
        std::size_t bestA = 0, bestB = 1;
        long long best = std::numeric_limits<long long>::max();
        for (std::size_t a = 0; a < boxes_.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes_.size(); ++b) {
                const long long w = waste(boxes_[a], boxes_[b]);
                if (w < best) best = w, bestA = a, bestB = b;
            }
        }
        const PixelBox joined = boxes_[bestA].unite(boxes_[bestB]);
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bestB));
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bestA));
        mergeInto(joined);
    }
    // Most of the frame: one pass over all of it is cheaper than several over parts.
    if (area() * 4 > frame_.area() * 3) addWholeFrame();
}

void DamageRegion::mergeInto(PixelBox box) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            if (waste(boxes_[i], box) <= MERGE_SLACK) {
                box = box.unite(boxes_[i]);
                boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    boxes_.push_back(box);
}

}  // namespace engine
