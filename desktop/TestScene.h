#pragma once
// A small scene the executable shows until the game's own start sequence is wired in: a
// background, the title picture, a few turning pictures from the texture packs, labels and a
// button whose taps are counted. The screen layer carries tag 1 like every screen of the game.
// Without the packs (no resource folder) plain coloured boxes stand in for the pictures.
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace engine {
class Label;
}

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
    void buttonTapped();

    int taps_ = 0;
    engine::Label* tapsLabel_ = nullptr;
};

// Runs TestScene as the first scene; the start sequence of the test build.
bool runTestScene();

}  // namespace desktop
