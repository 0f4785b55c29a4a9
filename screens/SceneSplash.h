#pragma once
// The studio splash, the first thing the game shows: the animated logo with its spoken
// tagline, a particle burst, the studio title, and a loading bar that fills while the game's
// two texture packs load. It takes no input and leaves on its own for the main menu 5.7 s
// after it was made:
//   0 s    logo drop fades in            3.5 s  title and web address pop in
//   0.5 s  tagline and logo animation    4.5 s  bar panel pops in
//   2.5 s  particle burst                5.0 s  first pack, bar 50 %;  5.1 s second pack, 100 %
//   5.7 s  the splash pack is dropped and the main menu replaces the splash
#include "engine/Layer.h"
#include "engine/RefPtr.h"

namespace engine {
class Animation;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine

class SceneSplash : public engine::Layer {
  public:
    static constexpr const char* NAME = "SceneSplash";
    static constexpr const char* PACK = "SceneSplash";
    static constexpr int GAME_PACKS = 2;
    // When the menu is asked for, after creation.
    static constexpr double MENU_TIME = 5.7;

    static SceneSplash* create();
    // A new scene with the splash at tag 1.
    static engine::Scene* scene();

    // The timeline's steps.
    void sPindo();
    void ShowParticle();
    void ShowTitle();
    void LoadAsset();
    void StartApp();

    engine::ProgressTimer* getLoadingBar() const { return loadingBar_; }

  private:
    friend class Screen;  // its factory builds the splash
    SceneSplash() = default;
    bool init();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* dropLogo_ = nullptr;
    engine::Sprite* logoHolder_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::Sprite* webAddress_ = nullptr;
    engine::Sprite* barPanel_ = nullptr;
    engine::ProgressTimer* loadingBar_ = nullptr;
    // Kept for the splash's whole life.
    engine::RefPtr<engine::Animation> logoAnimation_;
    // Centre x of the screen and the vertical offset of the 640-high logo layout.
    int cx_ = 0;
    int offY_ = 0;
};
