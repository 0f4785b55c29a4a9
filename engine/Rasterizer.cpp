#include "engine/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/CoverBox.h"
#include "engine/PixelBlend.h"
#include "engine/RasterRuns.h"
#include "engine/Texels.h"

namespace engine {

namespace {

using raster::addInto;
using raster::blendInto;
using raster::Texels;

// The x range [from, to) of a row where lo <= start + step * (x - x0) < hi, within [x0, x1).
void narrow(float start, float step, float lo, float hi, int x0, int& from, int& to) {
    if (step == 0) {
        if (start < lo || start >= hi) to = from;
        return;
    }
    float a = (lo - start) / step, b = (hi - start) / step;
    if (a > b) std::swap(a, b);
    // One pixel of slack either way; the exact test is made per pixel.
    from = std::max(from, x0 + static_cast<int>(std::floor(a)) - 1);
    to = std::min(to, x0 + static_cast<int>(std::ceil(b)) + 1);
}

// The pixels of a turned quad that may take their texels from `bounds` (a texel box): each texel
// coordinate follows one of s and t, so the box is a rectangle of (s, t), and its corners on the
// screen bound those pixels. Solved in double with a texel and a pixel to spare on each side (as
// the covers are), so that no pixel the float walk paints from the box is left out; the others
// take clear texels when the box holds every texel that is not clear.
PixelBox shownPixels(const DrawCommand& c, const Texels& texels, const PixelBox& bounds) {
    double s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    // Keeps in [lo, hi] the p where start + scale * p lies in [first - 1, end + 1]; texels past
    // the part's last one are read from it, so a box that reaches it has no end there.
    const auto keep = [](double start, double scale, int first, int end, bool open, double& lo,
                         double& hi) {
        if (scale == 0) return;
        double a = (first - 1.0 - start) / scale;
        double b = open ? (scale > 0 ? hi : lo) : (end + 1.0 - start) / scale;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    const bool openX = bounds.x1 - 1 >= texels.lastX, openY = bounds.y1 - 1 >= texels.lastY;
    if (!c.sourceRotated) {
        keep(texels.tx0, texels.txs, bounds.x0, bounds.x1, openX, s0, s1);
        keep(texels.ty0, texels.tyt, bounds.y0, bounds.y1, openY, t0, t1);
    } else {
        keep(texels.tx0, texels.txt, bounds.x0, bounds.x1, openX, t0, t1);
        keep(texels.ty0, texels.tys, bounds.y0, bounds.y1, openY, s0, s1);
    }
    if (s0 > s1 || t0 > t1) return {};
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (const double s : {s0, s1}) {
        for (const double t : {t0, t1}) {
            const double x = c.origin.x + s * c.u.x + t * c.v.x;
            const double y = c.origin.y + s * c.u.y + t * c.v.y;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    // Pixel centres within the corners' bounds, and a pixel more.
    return c.box.intersect(
        {static_cast<int>(std::floor(minX - 0.5)) - 1, static_cast<int>(std::floor(minY - 0.5)) - 1,
         static_cast<int>(std::ceil(maxX - 0.5)) + 2, static_cast<int>(std::ceil(maxY - 0.5)) + 2});
}

// What a pixel of a drawing command does: into the mask being made, or onto the frame
// (through the open mask, if any).
struct Target {
    uint8_t* writeMask;
    const uint8_t* drawMask;
    float threshold;
    bool additive;
};

template <bool WRITE_MASK, bool DRAW_MASK, bool ADDITIVE>
[[gnu::always_inline]] inline void put(const Target& target, uint8_t* row, std::size_t rowStart,
                                       int x, Rgba src) {
    if constexpr (WRITE_MASK) {
        // Stencil pixels count where their alpha exceeds the threshold.
        if (src.a > target.threshold) target.writeMask[rowStart + x] = 1;
        return;
    }
    if constexpr (DRAW_MASK) {
        if (!target.drawMask[rowStart + x]) return;
    }
    if constexpr (ADDITIVE)
        addInto(row + static_cast<std::size_t>(x) * 4, src);
    else
        blendInto(row + static_cast<std::size_t>(x) * 4, src);
}

// Calls body.template operator()<WRITE_MASK, DRAW_MASK, ADDITIVE>() for the target's mode, so
// that the per-pixel loops carry no mode tests.
template <class Body>
void dispatch(const Target& target, Body&& body) {
    if (target.writeMask)
        body.template operator()<true, false, false>();
    else if (target.drawMask && target.additive)
        body.template operator()<false, true, true>();
    else if (target.drawMask)
        body.template operator()<false, true, false>();
    else if (target.additive)
        body.template operator()<false, false, true>();
    else
        body.template operator()<false, false, false>();
}

}  // namespace

struct Rasterizer::Pass {
    Image& image;
    PixelBox area;
    int open = 0;  // masks open
    std::vector<float> thresholds;
    bool maskPhase = false;

    Target target(Rasterizer& r, bool additive) const {
        Target t{nullptr, nullptr, 0.0f, additive};
        if (maskPhase) {
            t.writeMask = r.masks_[open - 1].data();
            t.threshold = thresholds.back() * 255.0f;
        } else if (open > 0) {
            t.drawMask = r.masks_[open - 1].data();
        }
        return t;
    }
};

namespace {

// At most this many covers, the largest, per box painted: each one cuts the box into more pieces,
// and every command under it is painted piece by piece.
constexpr std::size_t MAX_COVERS = 12;

// `from` less `cut`, as disjoint boxes appended to `out`.
void subtract(const std::vector<PixelBox>& from, const PixelBox& cut, std::vector<PixelBox>& out) {
    for (const PixelBox& b : from) {
        const PixelBox i = b.intersect(cut);
        if (i.empty()) {
            out.push_back(b);
            continue;
        }
        // Bands above and below the cut, then the parts beside it.
        if (b.y0 < i.y0) out.push_back({b.x0, b.y0, b.x1, i.y0});
        if (i.y1 < b.y1) out.push_back({b.x0, i.y1, b.x1, b.y1});
        if (b.x0 < i.x0) out.push_back({b.x0, i.y0, i.x0, i.y1});
        if (i.x1 < b.x1) out.push_back({i.x1, i.y0, b.x1, i.y1});
    }
}

}  // namespace

void Rasterizer::findCovers(std::span<const DrawCommand> commands, const PixelBox& area) {
    covers_.clear();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const PixelBox box = commands[i].cover.intersect(area);
        if (box.area() >= MIN_COVER_AREA) covers_.push_back({i, box});
    }
    if (covers_.size() > MAX_COVERS) {
        std::nth_element(
            covers_.begin(), covers_.begin() + MAX_COVERS, covers_.end(),
            [](const Cover& a, const Cover& b) { return a.box.area() > b.box.area(); });
        covers_.resize(MAX_COVERS);
        std::sort(covers_.begin(), covers_.end(),
                  [](const Cover& a, const Cover& b) { return a.command < b.command; });
    }
    visible_.resize(covers_.size() + 1);
    visible_.back().assign(1, area);
    for (std::size_t k = covers_.size(); k-- > 0;) {
        visible_[k].clear();
        subtract(visible_[k + 1], covers_[k].box, visible_[k]);
    }
}

void Rasterizer::paint(Image& image, std::span<const DrawCommand> commands,
                       const PixelBox& requested, const Image* base) {
    const PixelBox area = requested.intersect({0, 0, image.width(), image.height()});
    if (area.empty()) return;
    const std::size_t width = static_cast<std::size_t>(image.width());
    findCovers(commands, area);
    // The picture below the commands, where nothing covers it.
    for (const PixelBox& part : visible_.front()) {
        for (int y = part.y0; y < part.y1; ++y) {
            uint8_t* row = image.pixels().data() + (y * width + part.x0) * 4;
            if (base) {
                std::memcpy(row, base->pixels().data() + (y * width + part.x0) * 4,
                            static_cast<std::size_t>(part.x1 - part.x0) * 4);
                continue;
            }
            // Opaque black, a whole pixel a store (the compiler makes it a vector fill).
            constexpr uint32_t BLACK = 0xFF000000u;
            for (int x = part.x0; x < part.x1; ++x, row += 4) std::memcpy(row, &BLACK, 4);
        }
    }
    Pass pass{image, area, 0, {}, false};
    const std::size_t maskSize = width * image.height();
    std::size_t passed = 0;  // covers at or before the command
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        while (passed < covers_.size() && covers_[passed].command <= i) ++passed;
        switch (c.kind) {
            case DrawCommand::Kind::QUAD:
            case DrawCommand::Kind::FILL: {
                if (c.box.intersect(area).empty()) break;
                const std::vector<PixelBox>& visible = visible_[passed];
                if (passed == covers_.size()) {
                    paintDrawing(pass, c);
                    break;
                }
                // Only where nothing after it covers: the same pixels, piece by piece.
                for (const PixelBox& part : visible) {
                    if (c.box.intersect(part).empty()) continue;
                    pass.area = part;
                    paintDrawing(pass, c);
                }
                pass.area = area;
                break;
            }
            case DrawCommand::Kind::PUSH_CLIP:
            case DrawCommand::Kind::POP_CLIP:
                break;  // the drawing's boxes are clipped already
            case DrawCommand::Kind::STENCIL_MASK: {
                if (masks_.size() <= static_cast<std::size_t>(pass.open)) masks_.emplace_back();
                std::vector<uint8_t>& mask = masks_[pass.open];
                if (mask.size() != maskSize) mask.assign(maskSize, 0);
                for (int y = area.y0; y < area.y1; ++y)
                    std::memset(mask.data() + y * width + area.x0, 0, area.x1 - area.x0);
                ++pass.open;
                pass.thresholds.push_back(c.threshold);
                pass.maskPhase = true;
                break;
            }
            case DrawCommand::Kind::STENCIL_CONTENT:
                // A nested mask only lets through what the mask around it lets through.
                if (pass.open > 1) {
                    uint8_t* inner = masks_[pass.open - 1].data();
                    const uint8_t* outer = masks_[pass.open - 2].data();
                    for (int y = area.y0; y < area.y1; ++y)
                        for (int x = area.x0; x < area.x1; ++x)
                            inner[y * width + x] &= outer[y * width + x];
                }
                pass.maskPhase = false;
                break;
            case DrawCommand::Kind::STENCIL_END:
                --pass.open;
                pass.thresholds.pop_back();
                pass.maskPhase = false;
                break;
        }
    }
}

void Rasterizer::paintDrawing(Pass& pass, const DrawCommand& c) {
    const bool upright = c.u.y == 0.0f && c.v.x == 0.0f;
    if (c.kind == DrawCommand::Kind::FILL) {
        if (upright) return paintUprightFill(pass, c);
        const Rgba color{c.color.r, c.color.g, c.color.b, c.color.a};
        return paintGeneral(
            pass, c, [&](float, float) { return color; }, nullptr);
    }
    if (upright) return paintUprightQuad(pass, c);
    const Texels texels(c);
    paintGeneral(
        pass, c, [&](float s, float t) { return texels.at(s, t); }, &texels);
}

template <class Sampler>
void Rasterizer::paintGeneral(Pass& pass, const DrawCommand& c, const Sampler& sampler,
                              const void* quadTexels) {
    const Vec2 origin = c.origin, u = c.u, v = c.v;
    const float det = u.x * v.y - u.y * v.x;
    // The walk starts at the quad's own bounds whatever part is painted: the same pixels get
    // the same texels in every pass.
    const int x0 = c.box.x0, x1 = c.box.x1;
    const float dsdx = v.y / det, dtdx = -u.y / det;
    const std::size_t width = static_cast<std::size_t>(pass.image.width());
    const Target target = pass.target(*this, c.additive);
    // Only the pixels that may take a texel that is not clear (into a mask the threshold
    // decides what clear texels do).
    PixelBox shown = pass.area;
    if (quadTexels && c.texels && !target.writeMask) {
        shown = shown.intersect(
            shownPixels(c, *static_cast<const Texels*>(quadTexels), c.texels->bounds));
        if (shown.empty()) return;
    }
    const int yFrom = std::max(c.box.y0, shown.y0), yTo = std::min(c.box.y1, shown.y1);
    dispatch(target, [&]<bool WRITE_MASK, bool DRAW_MASK, bool ADDITIVE>() {
        for (int y = yFrom; y < yTo; ++y) {
            const float py = y + 0.5f - origin.y;
            const float px0 = x0 + 0.5f - origin.x;
            const float s0 = (px0 * v.y - py * v.x) / det;
            const float t0 = (u.x * py - u.y * px0) / det;
            int from = x0, to = x1;
            narrow(s0, dsdx, 0, 1, x0, from, to);
            narrow(t0, dtdx, 0, 1, x0, from, to);
            // Pixel centres inside the parallelogram are painted. s and t are monotonic along
            // the row, so those pixels are one run: find its ends, then paint it without tests.
            const auto inside = [&](int x) {
                const float s = s0 + dsdx * static_cast<float>(x - x0);
                const float t = t0 + dtdx * static_cast<float>(x - x0);
                return !(s < 0 || s >= 1 || t < 0 || t >= 1);
            };
            while (from < to && !inside(from)) ++from;
            while (to > from && !inside(to - 1)) --to;
            from = std::max(from, shown.x0);
            to = std::min(to, shown.x1);
            const std::size_t rowStart = static_cast<std::size_t>(y) * width;
            uint8_t* row = pass.image.pixels().data() + rowStart * 4;
            if constexpr (!WRITE_MASK && !DRAW_MASK && !ADDITIVE) {
                if (quadTexels) {
                    raster::paintTurnedRun(row, from, to, x0, s0, dsdx, t0, dtdx,
                                           *static_cast<const Texels*>(quadTexels));
                    continue;
                }
            }
            for (int x = from; x < to; ++x) {
                const float s = s0 + dsdx * static_cast<float>(x - x0);
                const float t = t0 + dtdx * static_cast<float>(x - x0);
                put<WRITE_MASK, DRAW_MASK, ADDITIVE>(target, row, rowStart, x, sampler(s, t));
            }
        }
    });
}

// An upright quad: u = (ux, 0), v = (0, vy). Then s depends on the column only and t on the row
// only, computed by the very expressions of the general walk (whose terms in the other
// coordinate are exact zeros), and so does each texel coordinate: the texel of a pixel is a
// column offset plus a row offset.
void Rasterizer::paintUprightQuad(Pass& pass, const DrawCommand& c) {
    const Vec2 origin = c.origin, u = c.u, v = c.v;
    const float det = u.x * v.y - u.y * v.x;
    const int x0 = c.box.x0, x1 = c.box.x1;
    const float dsdx = v.y / det;
    const Texels texels(c);
    const std::size_t texRow = texels.width * 4;
    // Columns: s of each, as the general walk finds it in every row.
    const float px0 = x0 + 0.5f - origin.x;
    const float firstPy = std::max(c.box.y0, pass.area.y0) + 0.5f - origin.y;
    const float s0 = (px0 * v.y - firstPy * v.x) / det;
    int from = x0, to = x1;
    narrow(s0, dsdx, 0, 1, x0, from, to);
    from = std::max(from, pass.area.x0);
    to = std::min(to, pass.area.x1);
    if (from >= to) return;
    // s is monotonic along the row, so the columns inside are one run.
    const auto sAt = [&](int x) { return s0 + dsdx * static_cast<float>(x - x0); };
    while (from < to && (sAt(from) < 0 || sAt(from) >= 1)) ++from;
    while (to > from && (sAt(to - 1) < 0 || sAt(to - 1) >= 1)) --to;
    if (from >= to) return;
    columns_.resize(static_cast<std::size_t>(to - from));
    for (int x = from; x < to; ++x) {
        const float s = sAt(x);
        std::ptrdiff_t offset;
        if (!c.sourceRotated) {
            const int ix = std::min(static_cast<int>(texels.tx0 + texels.txs * s), texels.lastX);
            offset = static_cast<std::ptrdiff_t>(ix) * 4;
        } else {
            const int iy = std::min(static_cast<int>(texels.ty0 + texels.tys * s), texels.lastY);
            offset = static_cast<std::ptrdiff_t>(iy * texRow);
        }
        columns_[x - from] = offset;
    }
    const int yFrom = std::max(c.box.y0, pass.area.y0), yTo = std::min(c.box.y1, pass.area.y1);
    const std::size_t width = static_cast<std::size_t>(pass.image.width());
    const Target target = pass.target(*this, c.additive);
    const std::ptrdiff_t* columns = columns_.data() - from;
    // Columns and rows whose texels are clear paint nothing (into a mask the threshold decides
    // what clear texels do): the rows of each band of the part's texels that are not clear
    // (PartTexels::shown) are painted over the columns whose texels lie in the band, the other
    // rows not at all. The columns are monotonic, so those of a band are one run. When the
    // picture is turned in its pack, the texel rows are columns on the screen: the box around
    // the bands is the one band.
    struct Band {
        int rowFirst, rowEnd;  // the texel rows (columns when turned) of the band
        int from, to;          // its columns
    };
    std::array<Band, PartTexels::MAX_SHOWN> bands;
    std::size_t bandCount = 0;
    if (c.texels && !target.writeMask) {
        const auto texelAt = [&](int x) {
            return static_cast<int>(c.sourceRotated
                                        ? columns[x] / static_cast<std::ptrdiff_t>(texRow)
                                        : columns[x] / 4);
        };
        const auto add = [&](int rowFirst, int rowEnd, int first, int end) {
            Band band{rowFirst, rowEnd, from, to};
            while (band.from < band.to && (texelAt(band.from) < first || texelAt(band.from) >= end))
                ++band.from;
            while (band.to > band.from &&
                   (texelAt(band.to - 1) < first || texelAt(band.to - 1) >= end))
                --band.to;
            if (band.from < band.to) bands[bandCount++] = band;
        };
        if (c.sourceRotated) {
            const PixelBox& shown = c.texels->bounds;
            add(shown.x0, shown.x1, shown.y0, shown.y1);
        } else {
            for (uint8_t k = 0; k < c.texels->shownCount; ++k) {
                const PixelBox& shown = c.texels->shown[k];
                add(shown.y0, shown.y1, shown.x0, shown.x1);
            }
        }
        if (bandCount == 0) return;
    } else {
        bands[bandCount++] = {INT_MIN, INT_MAX, from, to};
    }
    from = bands[0].from, to = bands[0].to;
    for (std::size_t k = 0; k < bandCount; ++k) {
        from = std::min(from, bands[k].from);
        to = std::max(to, bands[k].to);
        if (target.writeMask || !target.additive)
            uprightRuns_[k].plan(columns, bands[k].from, bands[k].to);
    }
    // The band of a texel row (a texel column when turned), or bandCount.
    const auto bandOf = [&](int texel) {
        std::size_t k = 0;
        while (k < bandCount && (texel < bands[k].rowFirst || texel >= bands[k].rowEnd)) ++k;
        return k;
    };
    // t of a row, by the general walk's expression. Along a row t does not change, so a row is
    // either painted from `from` to `to` or not at all.
    const auto tAt = [&](int y) {
        const float py = y + 0.5f - origin.y;
        return (u.x * py - u.y * px0) / det;
    };
    // The texels of a row span these offsets (the columns are monotonic).
    const std::ptrdiff_t nearest = std::min(columns[from], columns[to - 1]);
    const std::ptrdiff_t furthest = std::max(columns[from], columns[to - 1]);
    dispatch(target, [&]<bool WRITE_MASK, bool DRAW_MASK, bool ADDITIVE>() {
        float next = tAt(yFrom);
        for (int y = yFrom; y < yTo; ++y) {
            const float t = next;
            if (y + 1 < yTo) next = tAt(y + 1);
            if (t < 0 || t >= 1) continue;
            const uint8_t* texels0;
            std::size_t band;
            if (!c.sourceRotated) {
                const int iy =
                    std::min(static_cast<int>(texels.ty0 + texels.tyt * t), texels.lastY);
                band = bandOf(iy);
                if (band == bandCount) continue;
                texels0 = texels.pixels + iy * texRow;
                // The next row's texels lie a texture row or more away, in a page the hardware
                // has not seen streaming yet: asked for now, they arrive while this row paints.
                if (y + 1 < yTo && next >= 0 && next < 1) {
                    const int ny =
                        std::min(static_cast<int>(texels.ty0 + texels.tyt * next), texels.lastY);
                    if (ny != iy) {
                        const uint8_t* base = texels.pixels + ny * texRow;
                        for (std::ptrdiff_t o = nearest; o <= furthest + 63; o += 64)
                            __builtin_prefetch(base + std::min(o, furthest));
                    }
                }
            } else {
                const int ix =
                    std::min(static_cast<int>(texels.tx0 + texels.txt * t), texels.lastX);
                band = bandOf(ix);
                if (band == bandCount) continue;
                texels0 = texels.pixels + static_cast<std::size_t>(ix) * 4;
            }
            const std::size_t rowStart = static_cast<std::size_t>(y) * width;
            uint8_t* row = pass.image.pixels().data() + rowStart * 4;
            // Plain or tinted texels over the frame, through a mask or into one, in runs.
            const raster::UprightRuns& runs = uprightRuns_[band];
            if constexpr (WRITE_MASK) {
                runs.mark(target.writeMask + rowStart, texels0, texels, target.threshold);
                continue;
            } else if constexpr (DRAW_MASK && !ADDITIVE) {
                runs.paintThrough(row, target.drawMask + rowStart, texels0, texels);
                continue;
            } else if constexpr (!ADDITIVE) {
                runs.paint(row, texels0, texels);
                continue;
            }
            for (int x = bands[band].from; x < bands[band].to; ++x) {
                const uint8_t* p = texels0 + columns[x];
                put<WRITE_MASK, DRAW_MASK, ADDITIVE>(target, row, rowStart, x, texels.tinted(p));
            }
        }
    });
}

void Rasterizer::paintUprightFill(Pass& pass, const DrawCommand& c) {
    const Vec2 origin = c.origin, u = c.u, v = c.v;
    const float det = u.x * v.y - u.y * v.x;
    const int x0 = c.box.x0, x1 = c.box.x1;
    const float dsdx = v.y / det;
    const float px0 = x0 + 0.5f - origin.x;
    const float firstPy = std::max(c.box.y0, pass.area.y0) + 0.5f - origin.y;
    const float s0 = (px0 * v.y - firstPy * v.x) / det;
    int from = x0, to = x1;
    narrow(s0, dsdx, 0, 1, x0, from, to);
    // The s test per column, once: a run of columns inside.
    while (from < to && [&] {
        const float s = s0 + dsdx * static_cast<float>(from - x0);
        return s < 0 || s >= 1;
    }())
        ++from;
    while (to > from && [&] {
        const float s = s0 + dsdx * static_cast<float>(to - 1 - x0);
        return s < 0 || s >= 1;
    }())
        --to;
    from = std::max(from, pass.area.x0);
    to = std::min(to, pass.area.x1);
    if (from >= to) return;
    const Rgba color{c.color.r, c.color.g, c.color.b, c.color.a};
    const int yFrom = std::max(c.box.y0, pass.area.y0), yTo = std::min(c.box.y1, pass.area.y1);
    const std::size_t width = static_cast<std::size_t>(pass.image.width());
    const Target target = pass.target(*this, false);
    dispatch(target, [&]<bool WRITE_MASK, bool DRAW_MASK, bool ADDITIVE>() {
        for (int y = yFrom; y < yTo; ++y) {
            // t does not change along a row: a row is painted from `from` to `to` or not at all.
            const float py = y + 0.5f - origin.y;
            const float t = (u.x * py - u.y * px0) / det;
            if (t < 0 || t >= 1) continue;
            const std::size_t rowStart = static_cast<std::size_t>(y) * width;
            uint8_t* row = pass.image.pixels().data() + rowStart * 4;
            if constexpr (WRITE_MASK) {
                if (color.a > target.threshold)
                    std::memset(target.writeMask + rowStart + from, 1,
                                static_cast<std::size_t>(to - from));
            } else if constexpr (!DRAW_MASK && !ADDITIVE) {
                raster::paintFillRun(row, from, to, color);
            } else {
                for (int x = from; x < to; ++x)
                    put<WRITE_MASK, DRAW_MASK, ADDITIVE>(target, row, rowStart, x, color);
            }
        }
    });
}

}  // namespace engine
