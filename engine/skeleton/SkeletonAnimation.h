#pragma once
// SkeletonAnimation: a node that shows an animated skeleton (characters and pawns).
//
//   auto* pawn = engine::SkeletonAnimation::createWithJsonFile("spine/ViriKecil.json",
//                                                              "spine/ViriKecil.atlas", 0.2f);
//   pawn->setAnimation(0, "Idle", true);           // loop on track 0
//   pawn->addAnimation(1, "Senang", false, 0);     // a one-shot over it on track 1
//   pawn->clearTracks(); pawn->setToSetupPose();
//   pawn->getBoundingBox().containsPoint(p);       // hit tests, in the parent's space
//
// Files are resource names; the atlas pages are read beside the atlas. `scale` sizes the
// skeleton itself (node scale comes on top). Skeleton data and atlases are read once per file
// (and scale) and shared. A file that cannot be read logs its name and gives nullptr. Time
// advances with the node's update, so paused nodes hold their pose. The skeleton's origin is the
// node's position; the content size stays 0, the bounding box comes from the attachments.
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAtlas.h"

namespace engine {

class SkeletonAnimation : public Node {
  public:
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile,
                                                 const std::string& atlasFile, float scale = 1.0f);

    // False (and a log line) for an unknown animation or track.
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track);
    void setToSetupPose();
    void setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
    float getTimeScale() const { return timeScale_; }

    const Skeleton& getSkeleton() const { return skeleton_; }
    const AnimationState& getState() const { return state_; }
    AnimationState& getState() { return state_; }
    // The box around the shown attachments in the node's own space.
    Rect getSkeletonBounds() const;
    Rect getBoundingBox() const override;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& transform) override;

  protected:
    struct Atlas {
        SkeletonAtlas atlas;
        std::vector<TexturePtr> pages;  // by page index; nullptr when a page could not be read
    };
    SkeletonAnimation(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const Atlas> atlas);

  private:
    static std::shared_ptr<const Atlas> loadAtlas(const std::string& atlasFile);
    void pose();

    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<const Atlas> atlas_;
    Skeleton skeleton_;
    AnimationState state_;
    float timeScale_ = 1;
};

}  // namespace engine
