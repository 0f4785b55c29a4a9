#pragma once
// Sprite: a node that shows one picture (a sprite frame, or a whole picture file).
//
//   engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("ButtonClose1.png");
//   engine::Sprite* f = engine::Sprite::create("particles/PartikelPindo.png");  // a file
//   engine::Sprite* holder = engine::Sprite::create();    // empty, e.g. for frame animations
//   s->setSpriteFrame(otherFrame); s->getSpriteFrame();
//
// The content size is the frame's untrimmed size and the anchor starts at the centre. A frame
// name that is not in the SpriteFrameCache, or a file that cannot be read, logs the name and
// gives nullptr. The node's displayed colour tints the picture and its opacity fades it.
#include <string>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
  public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithTexture(TexturePtr texture);

    // Shows another frame; the content size follows it. nullptr shows nothing.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
    // The picture the frame lies in; nullptr without a frame.
    TexturePtr getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    void draw(Renderer& renderer, const Transform& transform) override;
    // Draws only the part of the picture inside `part` (content coordinates) in `color`:
    // progress bars draw their sprite this way without it being in the tree.
    void drawPart(Renderer& renderer, const Transform& transform, const Rect& part,
                  const Color4B& color);

  protected:
    Sprite();

  private:
    RefPtr<SpriteFrame> frame_;
};

}  // namespace engine
