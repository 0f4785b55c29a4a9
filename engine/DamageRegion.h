#pragma once
// DamageRegion: the part of a frame that must be painted again, as a few pixel rectangles.
//
// Rectangles are added as the renderer finds what changed; near or overlapping ones are merged
// so that the region stays a handful of boxes (each box is painted in one pass over the frame's
// drawing, so fewer boxes cost less than a tight fit). Whatever is merged, the region always
// covers every pixel added to it. A region that would cover most of the frame becomes the whole
// frame.
#include <vector>

namespace engine {

// A rectangle of pixels, half-open: x0 <= x < x1, y0 <= y < y1; row 0 is the top.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelBox intersect(const PixelBox& o) const;
    // The smallest box holding both (an empty one adds nothing).
    PixelBox unite(const PixelBox& o) const;
    bool operator==(const PixelBox& o) const {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
};

class DamageRegion {
  public:
    // The region lies within `frame` (the whole target) and is kept to at most `maxBoxes`
    // boxes (1 or more).
    explicit DamageRegion(const PixelBox& frame, std::size_t maxBoxes = MAX_BOXES)
        : frame_(frame), maxBoxes_(maxBoxes < 1 ? 1 : maxBoxes) {}

    void add(const PixelBox& box);
    void addWholeFrame();
    bool isEmpty() const { return boxes_.empty(); }
    bool isWholeFrame() const { return boxes_.size() == 1 && boxes_.front() == frame_; }
    // Disjoint or not, the boxes cover the region; at most maxBoxes of them.
    const std::vector<PixelBox>& boxes() const { return boxes_; }
    long long area() const;

    static constexpr std::size_t MAX_BOXES = 16;

  private:
    void mergeInto(PixelBox box);

    PixelBox frame_;
    std::size_t maxBoxes_;
    std::vector<PixelBox> boxes_;
};

}  // namespace engine
