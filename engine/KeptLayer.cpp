/*
 * Splits each frame's drawing into old, undisturbed commands, held in a picture, and the rest,
 * which goes over it. An update first carries the commands' ages over from the frame before, then
 * walks the commands in order, marking the tiles that loose drawing may touch. From that walk come
 * the rest and the new kept list, and the picture is repainted only where that list differs from
 * the last one. Ages, kept list and picture live on between updates, so each update must follow on
 * from the one before.
 */
#include "engine/KeptLayer.h"

#include <algorithm>

namespace engine {

// Boxes end one past their last pixel: x from 0 to 16 touches tile 0 only, 0 to 17 touches tiles 0
// and 1. Sharing a tile counts as touching even when no pixel is shared, which keeps less but
// leaves the order of painting right.
bool KeptLayer::touchesLoose(const PixelBox& box) const {
    if (!anyLoose_ || box.empty()) return false;
    const int tx0 = std::max(0, box.x0 / TILE), ty0 = std::max(0, box.y0 / TILE);
    const int tx1 = std::min(tilesWide_ - 1, (box.x1 - 1) / TILE);
    const int ty1 = std::min(tilesHigh_ - 1, (box.y1 - 1) / TILE);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx)
            if (loose_[ty * tilesWide_ + tx]) return true;
    return false;
}

void KeptLayer::markLoose(const PixelBox& box) {
    if (box.empty()) return;
    anyLoose_ = true;
    const int tx0 = std::max(0, box.x0 / TILE), ty0 = std::max(0, box.y0 / TILE);
    const int tx1 = std::min(tilesWide_ - 1, (box.x1 - 1) / TILE);
    const int ty1 = std::min(tilesHigh_ - 1, (box.y1 - 1) / TILE);
    for (int ty = ty0; ty <= ty1; ++ty)
        std::fill_n(loose_.begin() + ty * tilesWide_ + tx0, tx1 - tx0 + 1, 1);
}

void KeptLayer::update(const DrawList& previous, const DrawList& current, int width, int height,
                       Rasterizer& rasterizer) {
    using Kind = DrawCommand::Kind;
    const std::vector<DrawCommand>& commands = current.commands();
    matchCommands(previous, current, match_);
    nextAges_.resize(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const int m = match_[i];
        // A command with no match starts at 0 and gains one each frame it is matched, so with
        // KEPT_AGE 8 it can first be kept in its ninth frame.
        nextAges_[i] = m >= 0 && static_cast<std::size_t>(m) < ages_.size() ? ages_[m] + 1 : 0;
    }
    std::swap(ages_, nextAges_);

    // Rounded up, so a partly covered edge gets a tile: 100 pixels need 7.
    tilesWide_ = (width + TILE - 1) / TILE;
    tilesHigh_ = (height + TILE - 1) / TILE;
    loose_.assign(static_cast<std::size_t>(tilesWide_) * tilesHigh_, 0);
    anyLoose_ = false;
    unitKept_.assign(commands.size(), SKIPPED);
    // Unit by unit: a drawing command, or a stencil mask with its content. Clip commands are
    // left out of both: the drawing's boxes are clipped already.
    const std::vector<DrawCommand>& was = kept_.commands();
    std::size_t keptCount = 0, restStart = commands.size();
    bool same = painted_, keptFirst = true;  // whether all that is kept comes first
    for (std::size_t i = 0; i < commands.size();) {
        const DrawCommand& c = commands[i];
        std::size_t end = i + 1;
        uint32_t age = ages_[i];
        if (c.kind == Kind::STENCIL_MASK) {
            // Runs past the matching end marker, counting nested masks. The unit is as old as its
            // youngest part: a mask of age 20 around a quad of age 3 counts as 3.
            for (int depth = 1; end < commands.size() && depth > 0; ++end) {
                const Kind k = commands[end].kind;
                if (k == Kind::STENCIL_MASK) ++depth;
                if (k == Kind::STENCIL_END) --depth;
                if (k != Kind::PUSH_CLIP && k != Kind::POP_CLIP) age = std::min(age, ages_[end]);
            }
        } else if (c.kind != Kind::QUAD && c.kind != Kind::FILL) {
            i = end;  // a clip command, or a stencil marker out of place
            continue;
        }
        const PixelBox& box = c.kind == Kind::STENCIL_MASK ? c.reach : c.box;
        // Only earlier loose units are marked by now. Keeping a command that overlaps one of them
        // would paint it underneath instead of on top.
        const bool keep = age >= KEPT_AGE && !touchesLoose(box);
        if (!keep) {
            markLoose(box);
            restStart = std::min(restStart, i);
        } else if (restStart < i) {
            keptFirst = false;
        }
        for (std::size_t k = i; k < end; ++k) {
            const Kind kind = commands[k].kind;
            if (kind == Kind::PUSH_CLIP || kind == Kind::POP_CLIP) continue;
            unitKept_[k] = keep ? KEPT : LOOSE;
            if (!keep) continue;
            // Compares the kept commands with the last kept list place by place; a list that
            // merely became shorter is caught after the loop.
            same = same && keptCount < was.size() && was[keptCount].sameAs(commands[k]);
            ++keptCount;
        }
        i = end;
    }
    same = same && keptCount == was.size();
    // The rest in order: where all that is kept comes first, the frame's own commands from the
    // first one not kept (the clip commands among them change nothing).
    if (keptFirst) {
        rest_ = std::span<const DrawCommand>(commands).subspan(restStart);
    } else {
        restCommands_.clear();
        for (std::size_t k = 0; k < commands.size(); ++k)
            if (unitKept_[k] == LOOSE) restCommands_.push_back(commands[k]);
        rest_ = restCommands_;
    }

    // Must come before the early return: a new picture is blank and needs painting even if the
    // kept commands are the same.
    if (picture_.width() != width || picture_.height() != height) {
        picture_ = Image(width, height);
        painted_ = false;
        same = false;
    }
    if (same) return;
    keptCommands_.clear();
    for (std::size_t k = 0; k < commands.size(); ++k)
        if (unitKept_[k] == KEPT) keptCommands_.push_back(commands[k]);
    DrawList next = DrawList::of(keptCommands_);
    DamageRegion changed({0, 0, width, height});
    if (painted_)
        addDamage(kept_, next, changed);
    else
        changed.addWholeFrame();
    for (const PixelBox& box : changed.boxes()) rasterizer.paint(picture_, next.commands(), box);
    // Replaced only now, because addDamage needs the old list to compare with.
    kept_ = std::move(next);
    painted_ = true;
}

}  // namespace engine
