#pragma once
// Boxes with rounded corners in design units (a host's toasts and its own buttons drawn over the
// game), made of filled rectangles so that every renderer draws them alike.
#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {

class Renderer;

// `radius` is cut to half the shorter side.
void fillRoundedRect(Renderer& renderer, const Rect& box, float radius, const Color4B& color);
// Only the part inside `clip` (the screen): what it costs is bounded by the clip, however large
// the box or its corners.
void fillRoundedRect(Renderer& renderer, const Rect& box, float radius, const Color4B& color,
                     const Rect& clip);

}  // namespace engine
