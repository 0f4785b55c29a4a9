#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getVisibleSize());
}

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->autorelease();
    return layer;
}

}  // namespace engine
