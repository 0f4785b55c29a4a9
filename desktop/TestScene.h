#pragma once
// A small scene the executable shows until the game's own start sequence is wired in: a
// background, a few turning and tinted boxes, and a box that works as a button (a tap flips its
// colour). The screen layer carries tag 1 like every screen of the game.
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace desktop {

class TestScene : public engine::Layer {
  public:
    // The scene holding one TestScene layer.
    static engine::Scene* scene();
    static TestScene* create();

    // Taps on the button so far.
    int taps() const { return taps_; }

  protected:
    TestScene() = default;
    bool init();

  private:
    int taps_ = 0;
};

// Runs TestScene as the first scene; the start sequence of the test build.
bool runTestScene();

}  // namespace desktop
