/*
 * Brackets two visits between the renderer's stencil calls: the stencil node fills the mask, then
 * the node's ordinary visit draws through it.
 */
#include "engine/ClippingNode.h"

#include "engine/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* clip = new ClippingNode();
    clip->autorelease();
    clip->setStencil(stencil);
    return clip;
}

void ClippingNode::visit(Renderer& renderer, const Transform& parentTransform,
                         uint8_t parentOpacity, const Color3B& parentColor) {
    if (!isVisible()) return;
    if (!stencil_) {
        // No stencil, no mask: nothing shows through, as with an empty mask.
        return;
    }
    const Transform transform = parentTransform * getNodeToParentTransform();
    // Alpha has to exceed the threshold, so 1 passed as is would let no pixel count.
    renderer.beginStencilMask(alphaThreshold_ >= 1.0f ? 0.0f : alphaThreshold_);
    // Full opacity keeps a faded parent from thinning the mask.
    stencil_->visit(renderer, transform, 255, Color3B::white());
    renderer.beginStencilContent();
    Node::visit(renderer, parentTransform, parentOpacity, parentColor);
    renderer.endStencil();
}

}  // namespace engine
