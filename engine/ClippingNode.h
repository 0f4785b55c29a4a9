#pragma once
// ClippingNode: shows its children only where its stencil node has drawn. The stencil is drawn
// in the clipping node's own space (as if it were a child) but only into the mask, never on
// screen; the stencil may also sit elsewhere in the tree, where it is drawn normally.
//
//   auto* clip = engine::ClippingNode::create(listMask);   // e.g. a LayerColor or a Sprite
//   clip->setAlphaThreshold(0.5f);    // stencil pixels count where their alpha exceeds 0.5
//   clip->addChild(row);              // rows show only inside the mask
//
// The default threshold 1 means "every pixel the stencil draws counts" (any alpha above 0).
// The renderer does the masking (Renderer::beginStencilMask ... endStencil); masks nest.
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {

class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil) { stencil_ = stencil; }
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void visit(Renderer& renderer, const Transform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;

  protected:
    ClippingNode() = default;

  private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
};

}  // namespace engine
