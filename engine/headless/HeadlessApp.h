#pragma once
// The headless backend: no window, a virtual clock advanced explicitly, deterministic. Every
// game test runs on it.
//
//   engine::HeadlessApp app;                  // fresh director, 1366 x 768 frame, design
//                                             // 1366 x 768 fixed height, headless renderer
//   engine::Director::shared().runWithScene(MyScreen::scene());
//   app.step();                               // one frame of 1/60 s
//   app.advance(0.5);                         // 30 frames
//   app.tap(512, 384);                        // touch down and up (design units, origin
//                                             // bottom-left), between frames
//   app.keyPress(engine::KEY_BACK);
//
// Destroying the app resets the director: the running scene exits and is released and the
// autorelease pool is drained, so node counts return to where they were.
#include <cstdint>

#include "engine/Director.h"
#include "engine/Geometry.h"
#include "engine/headless/HeadlessRenderer.h"

namespace engine {

class HeadlessApp {
  public:
    explicit HeadlessApp(const Size& frameSize = {1366.0f, 768.0f});
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // One frame of dt seconds (the frame interval when not given).
    void step(double dt = 0.0);
    // Whole frames of the frame interval, as many as fit in `seconds` (rounded to the nearest).
    void advance(double seconds);
    // Frames until `done` answers true, at most `maxSeconds` of game time; answers `done`.
    template <class Predicate>
    bool advanceUntil(Predicate done, double maxSeconds) {
        const double interval = Director::shared().getAnimationInterval();
        for (double t = 0.0; !done() && t < maxSeconds; t += interval) step();
        return done();
    }

    // The virtual clock: seconds and frames stepped by this app.
    double now() const { return now_; }
    uint64_t frames() const { return frames_; }

    // The single touch, in design coordinates.
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    void touchCancel();
    void tap(float x, float y);
    void keyPress(int keyCode);
    void keyRelease(int keyCode);
    // Press and release.
    void key(int keyCode);
    void accelerate(double x, double y, double z);

    HeadlessRenderer& renderer() { return renderer_; }

  private:
    HeadlessRenderer renderer_;
    double now_ = 0.0;
    uint64_t frames_ = 0;
};

}  // namespace engine
