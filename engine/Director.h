#pragma once
// The director: owns the running scene and runs the frame loop.
//
// API overview
//   auto& director = Director::shared();
//   director.setFrameSize({1366, 768});                 // window pixels (the backend sets it)
//   director.setMinimumVisibleWidth(1024);              // never narrower than the layout
//   director.setDesignResolutionSize(1366, 768, ResolutionPolicy::FIXED_HEIGHT);
//   director.getVisibleSize();                          // 1366 x 768 at 16:9, 1024 x 768 at 4:3
//   director.getLetterbox();                            // where it shows in a resized frame
//   director.setAnimationInterval(1.0 / 60);
//   director.runWithScene(scene);                       // the first scene
//   director.replaceScene(next);                        // at once
//   director.replaceScene(TransitionFade::create(0.25, next));   // or TransitionSlide
//   (Transition.h) director.getRunningScene(); director.stopAnimation(); director.startAnimation();
//   // no ticks while stopped director.end(); director.isEnded();                 // the host's
//   loop stops when ended director.addFrameHook([] { pollHostQueue(); });     // runs at the start
//   of every frame director.getEventDispatcher().addListener(listener, node);
//
// A frame (mainLoop(dt)): the work other threads posted (MainThreadQueue.h); frame hooks; the
// overlay's update; then, unless stopped: the scene asked for by runWithScene/replaceScene becomes
// the running one (the old one exits, is cleaned up and released); timers and actions of the
// running scene tick (Scheduler.h); a transition that has run its length finishes and tells the
// new scene's nodes (onEnterTransitionDidFinish); the scene is drawn through the renderer if one
// is set, the overlay over it. Then always: the autorelease pool is drained and the stored
// settings are written if they changed (after a failed write, not again for 5 s).
#include <cstdint>
#include <functional>
#include <map>

#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Letterbox.h"

namespace engine {

class Renderer;
class Scene;
class TransitionScene;

// The visible design area is chosen when the design resolution is set, from the frame size at
// that moment: the screens lay themselves out once, for that area. A later frame size (a window
// resized or put in full screen) shows the same area, scaled to fit whole inside the frame and
// centred (Letterbox.h); touches are mapped back through the same fit.
enum class ResolutionPolicy {
    // The design height spans the frame's height; the visible width follows the frame's
    // width-to-height ratio (rounded up to a whole design unit), but never below the minimum
    // visible width: a narrower frame shows that width letterboxed.
    FIXED_HEIGHT,
    // The design size is shown as is, whatever the frame.
    EXACT_FIT,
};

class Director {
  public:
    // Drawn over the scene (the host's toasts and buttons). update() hears every frame's time,
    // stopped or not; draw() runs after the scene in every drawn frame.
    class Overlay {
      public:
        virtual ~Overlay() = default;
        virtual void update(double /*dt*/) {}
        virtual void draw(Renderer& renderer, const Size& visibleSize) = 0;
    };

    static Director& shared();

    // ---- Scenes ----
    void runWithScene(Scene* scene);
    // Replaces the running scene on the next frame; a transition scene animates the change.
    void replaceScene(Scene* scene);
    // The scene shown now (a transition while one runs); nullptr before the first frame.
    Scene* getRunningScene() const { return runningScene_; }
    bool isInTransition() const;

    // ---- Screen ----
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The narrowest visible width (FIXED_HEIGHT) the screens can be laid out in; 0 by default.
    // Takes effect at the next setDesignResolutionSize.
    void setMinimumVisibleWidth(float width) { minimumVisibleWidth_ = width; }
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The area shown, in design units; scenes and layers take this size.
    const Size& getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {0.0f, 0.0f}; }
    const Size& getWinSize() const { return visibleSize_; }
    // Where the visible area is shown in the frame.
    Letterbox getLetterbox() const { return Letterbox::fit(frameSize_, visibleSize_); }
    // Frame pixels (origin top-left) to design units (origin bottom-left), through the
    // letterbox.
    Vec2 convertFrameToDesign(const Vec2& pixel) const;

    // ---- Frame loop ----
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    // One frame of dt seconds.
    void mainLoop(double dt);
    // Seconds of game time ticked so far, and frames ticked.
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }

    // Calls made at the start of every frame, stopped or not (the host polls its queues here).
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);

    // The renderer frames are drawn through (not owned); nullptr draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws what the screen shows now (the scene, the overlay over it) through `renderer`,
    // without ticking: hosts that draw on their own schedule, and screenshots.
    void draw(Renderer& renderer);

    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // The overlay (not owned); nullptr removes it. reset() removes it too.
    void setOverlay(Overlay* overlay) { overlay_ = overlay; }
    Overlay* getOverlay() const { return overlay_; }

    // Releases the scenes (exit and cleanup), listeners and hooks, drains the autorelease pool
    // and restores the defaults. Tests start from here and forget what other threads posted; a
    // game that starts or ends in a host keeps it, for the game's next frame (the host's
    // callbacks made before it started, or while no game ran, are not lost).
    enum class Posted { FORGET, KEEP };
    void reset(Posted posted = Posted::FORGET);

  private:
    Director();
    ~Director();

    void applyNextScene();
    void finishTransition(TransitionScene* transition);
    void setRunning(Scene* scene);
    void drawFrame();
    void updateVisibleSize();

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    EventDispatcher dispatcher_;
    Renderer* renderer_ = nullptr;
    Overlay* overlay_ = nullptr;
    std::map<int, std::function<void()>> frameHooks_;
    int nextHookId_ = 1;

    Size frameSize_;
    Size designSize_;
    Size visibleSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_HEIGHT;
    float minimumVisibleWidth_ = 0.0f;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    double totalTime_ = 0.0;
    uint64_t totalFrames_ = 0;
    // Seconds until the stored settings may be written again after a failed write.
    double settingsRetryIn_ = 0.0;
};

}  // namespace engine
