#pragma once
// LayerColor: a layer filled with one colour — dialog overlays, backgrounds, the room list's
// mask.
//
//   engine::LayerColor* dim = engine::LayerColor::create({0, 0, 0, 120});        // visible size
//   engine::LayerColor* box = engine::LayerColor::create({0, 100, 200, 255}, 300, 200);
//   dim->setOpacity(155); dim->setColor({231, 208, 89});
//
// The colour's alpha becomes the layer's opacity, so fades act on it. Like every layer its
// lower-left corner sits at its position.
#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const Transform& transform) override;

  protected:
    LayerColor() = default;
};

}  // namespace engine
