#pragma once
// CoverBox: the pixels an upright drawing command sets whatever lies below it, so that the CPU
// renderer may leave out everything earlier there (the base picture's copy too); and the pixels
// it may change at all, from the texels that are not clear (TexelBoxes.h).
//
// A pixel is covered when its final colour is the command's own: an opaque texel (or an opaque
// fill) blended normally, with an opaque tint or none. Additive quads, see-through ones and
// anything inside a stencil mask cover nothing; DrawList decides that, these functions only find
// the box. The box is found by solving the texel mapping in double precision with a texel and a
// pixel to spare on each side, so that it never claims a pixel the painter's float walk might
// paint from another texel or leave out.
#include "engine/DamageRegion.h"
#include "engine/DrawList.h"

namespace engine {

// Covers smaller than this many pixels are not worth the pieces they cut the painted boxes into
// (measured on the game's screens); quads smaller than this are not worth looking at their texels
// for, either, to cover or to damage less.
constexpr long long MIN_COVER_AREA = 2048;

// An upright quad (u = (ux, 0), v = (0, vy)) whose texels in `opaque` (texel box) are all
// opaque: the pixels of command.box it paints from them.
PixelBox quadCover(const DrawCommand& command, const PixelBox& opaque);
// An upright quad: pixels of command.box that hold every pixel it paints from `texels` (texel
// box), with a texel and a pixel to spare on each side.
PixelBox quadShown(const DrawCommand& command, const PixelBox& texels);
// An upright opaque fill: the pixels of command.box it paints.
PixelBox fillCover(const DrawCommand& command);

}  // namespace engine
