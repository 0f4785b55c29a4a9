/*
 * Keeps its colour and opacity in the node itself and fills the content box with the displayed
 * values on each draw.
 */
#include "engine/LayerColor.h"

#include "engine/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    return create({0, 0, 0, 0});
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    layer->autorelease();
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    // The base layer starts at the visible size; the given size then replaces it, leaving colour
    // and opacity alone.
    LayerColor* layer = create(color);
    layer->setContentSize({width, height});
    return layer;
}

void LayerColor::draw(Renderer& renderer, const Transform& transform) {
    const Size& size = getContentSize();
    renderer.fillRect(Rect({0, 0}, size), transform,
                      Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
