#pragma once
// DrawList: one frame's drawing as the CPU renderer recorded it, already mapped to pixels, and
// what changed from the frame before.
//
// The renderer records instead of painting at once, compares the new list with the last one
// and paints again only the pixels that may differ (addDamage). Two frames give the same pixel
// wherever the same commands, with the same clips and masks around them, cover it, so the
// damage is: every drawing command that is not matched by an equal one in the other frame (its
// box), and every clip or mask command that is not matched (the boxes of all the drawing in its
// scope, which it clips or masks). Matching pairs commands in order: the common start and end
// of the lists, and between them command by command when both middles are equally long.
//
// Commands are compared by value: texture ids (a texture's pixels never change under one id:
// new pixels get a new id), pixel geometry, source rectangle, colour and flags (what follows
// from those, such as the box a command covers, is not compared).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/DamageRegion.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/TexelBoxes.h"

namespace engine {

struct DrawCommand {
    enum class Kind : uint8_t {
        QUAD,
        FILL,
        PUSH_CLIP,
        POP_CLIP,
        STENCIL_MASK,
        STENCIL_CONTENT,
        STENCIL_END,
    };
    Kind kind = Kind::QUAD;
    bool additive = false;
    bool sourceRotated = false;
    TextureId texture = NO_TEXTURE;
    Color4B color;
    float threshold = 0;  // STENCIL_MASK
    // QUAD and FILL: the parallelogram origin + s*u + t*v (s, t in [0, 1]) in pixels.
    Vec2 origin, u, v;
    Rect source;  // QUAD: texture pixels
    // PUSH_CLIP: the clip rectangle. QUAD and FILL: the pixels they may touch (their bounds
    // within the clips around them).
    PixelBox box;
    // The pixels a change of this command may change: a drawing command's box; for clip and
    // mask commands the box of all drawing in their scope (set by DrawList::finish).
    PixelBox reach;
    // QUAD: the texture's pixels, valid until the frame is painted.
    const Image* image = nullptr;
    // QUAD: what is known of the source's texels (TexelBoxes), or nullptr; it goes with the
    // texture, so it is only read while the texture is drawn (recording the command, or one
    // like it in the next frame).
    const PartTexels* texels = nullptr;
    // Recorded inside a stencil mask (its mask or its content).
    bool masked = false;
    // The pixels whose final colour this command sets alone, whatever lies below (CoverBox.h):
    // set by the list for upright, normally blended, opaque drawing outside any stencil mask;
    // empty otherwise.
    PixelBox cover;
    // The only pixels of box an upright quad outside any stencil mask can change (where its
    // texels are not clear), as a few boxes: a change of the quad damages only these. None: all
    // of box.
    std::array<PixelBox, PartTexels::MAX_SHOWN> shown;
    uint8_t shownCount = 0;

    bool sameAs(const DrawCommand& o) const;
};

class DrawList {
  public:
    void clear(const PixelBox& frame);
    // Drawing commands whose geometry is degenerate, that lie outside the clips or are faded out
    // entirely are dropped: they paint nothing.
    // `like`: the command recorded at the same place in the last frame, if any; when the new one
    // is the same, what follows from it is taken from there instead of found again.
    void addQuad(DrawCommand command, const DrawCommand* like = nullptr);
    void addFill(DrawCommand command);
    void pushClip(const PixelBox& clip);
    void popClip();
    void beginStencilMask(float threshold);
    void beginStencilContent();
    void endStencil();
    // Gives every clip and mask command the box of the drawing in its scope; call once, after
    // the last command.
    void finish();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    // The clip the next command is recorded under (the frame within the open clips).
    const PixelBox& currentClip() const { return clipStack_.back(); }
    // Whether the next command is recorded inside a stencil mask (its mask or its content).
    bool insideStencil() const { return openStencils_ > 0; }
    // A finished list of these commands (balanced stencils; clip commands may be left out, as
    // the drawing's boxes are clipped already).
    static DrawList of(std::vector<DrawCommand> commands);

  private:
    void addDrawing(DrawCommand& command, const DrawCommand* like);

    std::vector<DrawCommand> commands_;
    std::vector<PixelBox> clipStack_;
    // Open stencils, for the balance of the list.
    int openStencils_ = 0;
};

// For each command of `after`, the index of the equal command of `before` it follows from, or -1
// (a changed or new command): the common start and end of the lists, and between them command by
// command, stepping over a few inserted or removed commands.
void matchCommands(const DrawList& before, const DrawList& after, std::vector<int>& match);

// Adds to `damage` every pixel that may differ between a frame drawn from `before` and one
// drawn from `after` (both finished). Answers how many commands both begin with alike.
std::size_t addDamage(const DrawList& before, const DrawList& after, DamageRegion& damage);

}  // namespace engine
