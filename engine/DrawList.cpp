#include "engine/DrawList.h"

#include <cmath>

#include "engine/CoverBox.h"

namespace engine {

// Markers leave the fields they do not use at their defaults, so two of one kind differ only by
// box or threshold.
bool DrawCommand::sameAs(const DrawCommand& o) const {
    // reach follows from the rest (and from the scope, whose commands are compared one by one).
    return kind == o.kind && additive == o.additive && sourceRotated == o.sourceRotated &&
           texture == o.texture && color == o.color && threshold == o.threshold &&
           origin == o.origin && u == o.u && v == o.v && source == o.source && box == o.box;
}

void DrawList::clear(const PixelBox& frame) {
    commands_.clear();
    // The frame is the bottom entry and popClip() never removes it, so there is a clip to cut to
    // even outside every scope.
    clipStack_.assign(1, frame);
    openStencils_ = 0;
}

void DrawList::addDrawing(DrawCommand& command, const DrawCommand* like) {
    // Fully faded: every texel comes out clear, which neither covers, adds nor masks anything.
    if (command.color.a == 0) return;
    const float det = command.u.x * command.v.y - command.u.y * command.v.x;
    if (std::fabs(det) < 1e-9f) return;
    const Vec2 o = command.origin, u = command.u, v = command.v;
    const Vec2 corners[4] = {o, o + u, o + v, o + u + v};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const PixelBox& clip = currentClip();
    // The same bounds, to the pixel, as the painter walks: its x origin is box.x0.
    command.box = {std::max(clip.x0, static_cast<int>(std::floor(minX))),
                   std::max(clip.y0, static_cast<int>(std::floor(minY))),
                   std::min(clip.x1, static_cast<int>(std::ceil(maxX))),
                   std::min(clip.y1, static_cast<int>(std::ceil(maxY)))};
    if (command.box.empty()) return;
    command.masked = insideStencil();
    if (like && like->masked == command.masked && like->sameAs(command)) {
        // As in the last frame (most are): the same cover and the same pixels shown.
        command.cover = like->cover;
        command.shown = like->shown;
        command.shownCount = like->shownCount;
        commands_.push_back(command);
        return;
    }
    command.cover = {};
    command.shownCount = 0;
    const bool upright = command.u.y == 0.0f && command.v.x == 0.0f;
    const PartTexels* texels = command.texels;
    if (!upright || command.masked) {
        // Only a mask's threshold decides what its texels do, clear ones too.
    } else if (command.kind == DrawCommand::Kind::FILL) {
        if (command.color.a == 255) command.cover = fillCover(command);
    } else if (texels &&
               std::fabs(command.u.x * command.v.y) >= static_cast<float>(MIN_COVER_AREA)) {
        // Only what sets a pixel's colour alone covers it: opaque, blended normally.
        if (!command.additive && command.color.a == 255)
            command.cover = quadCover(command, texels->opaque);
        // Clear texels change nothing, blended, tinted or added.
        for (uint8_t k = 0; k < texels->shownCount; ++k) {
            const PixelBox shown = quadShown(command, texels->shown[k]);
            if (!shown.empty()) command.shown[command.shownCount++] = shown;
        }
        if (command.shownCount == 0) return;  // all clear: it paints nothing
    }
    commands_.push_back(command);
}

void DrawList::addQuad(DrawCommand command, const DrawCommand* like) {
    command.kind = DrawCommand::Kind::QUAD;
    addDrawing(command, like);
}

void DrawList::addFill(DrawCommand command) {
    command.kind = DrawCommand::Kind::FILL;
    addDrawing(command, nullptr);
}

void DrawList::pushClip(const PixelBox& clip) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::PUSH_CLIP;
    // The command keeps the clip as asked for; the stack gets its intersection with the outer
    // clips.
    command.box = clip;
    commands_.push_back(command);
    // An empty intersection keeps its corners' order broken: nothing passes it.
    const PixelBox& outer = currentClip();
    // Outer x 0 to 100 with clip x 150 to 200 gives x0 150 and x1 100. Deeper clips can only raise
    // x0 and lower x1, so the range stays empty.
    clipStack_.push_back({std::max(outer.x0, clip.x0), std::max(outer.y0, clip.y0),
                          std::min(outer.x1, clip.x1), std::min(outer.y1, clip.y1)});
}

void DrawList::popClip() {
    if (clipStack_.size() <= 1) return;  // nothing open: nothing to close
    clipStack_.pop_back();
    DrawCommand command;
    command.kind = DrawCommand::Kind::POP_CLIP;
    commands_.push_back(command);
}

void DrawList::beginStencilMask(float threshold) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::STENCIL_MASK;
    command.threshold = threshold;
    commands_.push_back(command);
    ++openStencils_;
}

void DrawList::beginStencilContent() {
    // finish() adds this marker to the innermost open stencil, so one without an opening must not
    // enter the list.
    if (openStencils_ == 0) return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::STENCIL_CONTENT;
    commands_.push_back(command);
}

void DrawList::endStencil() {
    if (openStencils_ == 0) return;  // nothing open: nothing to end
    DrawCommand command;
    command.kind = DrawCommand::Kind::STENCIL_END;
    commands_.push_back(command);
    --openStencils_;
}

void DrawList::finish() {
    using Kind = DrawCommand::Kind;
    // Open scopes, each as the indices of its commands (opening, markers, closing): every
    // drawing command inside widens the reach of all of them.
    std::vector<std::vector<std::size_t>> clips, stencils;
    const auto widen = [&](std::vector<std::vector<std::size_t>>& open, const PixelBox& box) {
        for (const std::vector<std::size_t>& scope : open) {
            PixelBox& reach = commands_[scope.front()].reach;
            reach = reach.unite(box);
        }
    };
    const auto close = [&](std::vector<std::vector<std::size_t>>& open) {
        for (std::size_t i : open.back()) commands_[i].reach = commands_[open.back().front()].reach;
        open.pop_back();
    };
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        DrawCommand& c = commands_[i];
        switch (c.kind) {
            case Kind::QUAD:
            case Kind::FILL:
                c.reach = c.box;
                widen(clips, c.box);
                widen(stencils, c.box);
                break;
            case Kind::PUSH_CLIP:
                c.reach = {};
                clips.push_back({i});
                break;
            case Kind::POP_CLIP:
                clips.back().push_back(i);
                close(clips);
                break;
            case Kind::STENCIL_MASK:
                c.reach = {};
                stencils.push_back({i});
                break;
            case Kind::STENCIL_CONTENT:
                stencils.back().push_back(i);
                break;
            case Kind::STENCIL_END:
                stencils.back().push_back(i);
                close(stencils);
                break;
        }
    }
    // Scopes left open at the end of the frame reach to its end.
    while (!clips.empty()) close(clips);
    while (!stencils.empty()) close(stencils);
}

namespace {
// What a change of the command may change.
void addReach(const DrawCommand& c, DamageRegion& damage) {
    if (c.shownCount == 0) return damage.add(c.reach);
    for (uint8_t k = 0; k < c.shownCount; ++k) damage.add(c.shown[k]);
}
}  // namespace

std::size_t addDamage(const DrawList& before, const DrawList& after, DamageRegion& damage) {
    const std::vector<DrawCommand>& b = before.commands();
    const std::vector<DrawCommand>& a = after.commands();
    std::size_t start = 0;
    while (start < b.size() && start < a.size() && b[start].sameAs(a[start])) ++start;
    std::size_t tail = 0;
    while (tail < b.size() - start && tail < a.size() - start &&
           b[b.size() - 1 - tail].sameAs(a[a.size() - 1 - tail]))
        ++tail;
    const std::size_t bEnd = b.size() - tail, aEnd = a.size() - tail;
    if (bEnd - start == aEnd - start) {
        for (std::size_t i = start; i < bEnd; ++i) {
            if (b[i].sameAs(a[i])) continue;
            addReach(b[i], damage);
            addReach(a[i], damage);
        }
        return start;
    }
    for (std::size_t i = start; i < bEnd; ++i) addReach(b[i], damage);
    for (std::size_t i = start; i < aEnd; ++i) addReach(a[i], damage);
    return start;
}

void matchCommands(const DrawList& before, const DrawList& after, std::vector<int>& match) {
    const std::vector<DrawCommand>& b = before.commands();
    const std::vector<DrawCommand>& a = after.commands();
    match.assign(a.size(), -1);
    std::size_t start = 0;
    for (; start < b.size() && start < a.size() && b[start].sameAs(a[start]); ++start)
        match[start] = static_cast<int>(start);
    std::size_t tail = 0;
    for (; tail < b.size() - start && tail < a.size() - start &&
           b[b.size() - 1 - tail].sameAs(a[a.size() - 1 - tail]);
         ++tail)
        match[a.size() - 1 - tail] = static_cast<int>(b.size() - 1 - tail);
    const std::size_t bEnd = b.size() - tail, aEnd = a.size() - tail;
    const bool sameLength = bEnd - start == aEnd - start;
    // A few commands inserted or removed (a mark that comes or goes) leave the rest matched.
    constexpr std::size_t LOOKAHEAD = 4;
    std::size_t i = start, j = start;
    while (i < aEnd && j < bEnd) {
        if (a[i].sameAs(b[j])) {
            match[i++] = static_cast<int>(j++);
            continue;
        }
        bool stepped = false;
        for (std::size_t k = 1; !sameLength && k <= LOOKAHEAD && !stepped; ++k) {
            if (i + k < aEnd && a[i + k].sameAs(b[j])) {
                i += k;
                stepped = true;
            } else if (j + k < bEnd && a[i].sameAs(b[j + k])) {
                j += k;
                stepped = true;
            }
        }
        if (!stepped) ++i, ++j;  // changed in place
    }
}

DrawList DrawList::of(std::vector<DrawCommand> commands) {
    DrawList list;
    list.commands_ = std::move(commands);
    list.clipStack_ = {PixelBox{}};
    list.finish();
    return list;
}

}  // namespace engine
