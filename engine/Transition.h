#pragma once
// Scene transitions: hand one to Director::replaceScene instead of the new scene.
//
//   director.replaceScene(TransitionFade::create(0.25, next));          // through black
//   director.replaceScene(TransitionSlide::fromBottom(0.5, next));      // next rises from below
//   director.replaceScene(TransitionSlide::fromTop(0.5, next));         // next drops from above
//
// When the transition starts, the new scene enters (its nodes run, its actions tick) while the
// old one keeps running; input is dropped for the transition's length. When it has run its
// length the old scene exits and is cleaned up and released, the new one becomes the running
// scene and its nodes get onEnterTransitionDidFinish.
#include "engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
  public:
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    double getDuration() const { return duration_; }
    // 0 at the start, 1 at the end.
    double getProgress() const;

    // Director internals.
    // Takes over the scene that was running (may be nullptr).
    void begin(Scene* outgoing);
    // Advances by dt; answers true once the transition has run its length.
    bool advance(double dt);
    // Ends the transition: the old scene exits and is released, the new one is handed back with
    // one reference owned by the caller.
    Scene* finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Transform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;

  protected:
    TransitionScene(double duration, Scene* scene);
    ~TransitionScene() override;
    // Places or draws the two scenes at the given progress.
    virtual void layOut(double progress) = 0;
    virtual void drawScenes(Renderer& renderer, const Transform& transform) = 0;

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;

  private:
    double duration_;
    double elapsed_ = 0.0;
};

// The old scene fades to black over the first half, the new one fades in from black over the
// second.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(double duration, Scene* scene);

  protected:
    using TransitionScene::TransitionScene;
    void layOut(double progress) override;
    void drawScenes(Renderer& renderer, const Transform& transform) override;

  private:
    double progress_ = 0.0;
};

// The new scene slides in from the top or bottom edge while pushing the old one out of the
// opposite edge.
class TransitionSlide : public TransitionScene {
  public:
    enum class Edge { TOP, BOTTOM };
    static TransitionSlide* create(double duration, Scene* scene, Edge from);
    static TransitionSlide* fromTop(double duration, Scene* scene) {
        return create(duration, scene, Edge::TOP);
    }
    static TransitionSlide* fromBottom(double duration, Scene* scene) {
        return create(duration, scene, Edge::BOTTOM);
    }

  protected:
    TransitionSlide(double duration, Scene* scene, Edge from);
    void layOut(double progress) override;
    void drawScenes(Renderer& renderer, const Transform& transform) override;

  private:
    Edge from_;
};

}  // namespace engine
