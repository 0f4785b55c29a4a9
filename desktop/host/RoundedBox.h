#pragma once
// The host's boxes with rounded corners (toasts, its own buttons), in design units.
#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {
class Renderer;
}

namespace desktop {

void fillRoundedRect(engine::Renderer& renderer, const engine::Rect& box, float radius,
                     const engine::Color4B& color);

}  // namespace desktop
