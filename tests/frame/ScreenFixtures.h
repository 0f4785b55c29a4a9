#pragma once
// Small fake screens for the lifecycle tests: each records what the convention made it do.
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "frame/Screen.h"
#include "frame/ScreenRegistry.h"

namespace frametest {

class FakeScreen : public Screen {
  public:
    explicit FakeScreen(std::string name, BackKeyRule backKey = BackKeyRule::BUTTON,
                        FrozenTouches touches = FrozenTouches::CLAIMED, double dialogTime = 0.5,
                        bool buildSucceeds = true)
        : Screen(std::move(name), backKey, touches),
          dialogTime_(dialogTime),
          buildSucceeds_(buildSucceeds) {}

    std::vector<std::string> events;
    int built = 0;

    // The dialog protocol's steps as the kit would see them.
    bool open(int32_t state) {
        return openDialog(state, [this] { events.push_back("show"); });
    }
    bool close(int32_t state) {
        return closeDialog(state, [this] { events.push_back("closeDialog"); });
    }
    void leaveWith(int32_t selector) {
        setNextScreen(selector);
        playClosing();
    }

  protected:
    bool build() override {
        ++built;
        return buildSucceeds_;
    }
    void takeLeave() override { events.push_back("takeLeave"); }
    void onBack() override { events.push_back("back"); }
    void onBackInDialog(int32_t state) override {
        events.push_back("backInDialog " + std::to_string(state));
    }
    bool touchBegan(const engine::Vec2&) override {
        events.push_back("touchBegan");
        return true;
    }
    void touchEnded(const engine::Vec2&) override { events.push_back("touchEnded"); }
    double dialogMoveTime() const override { return dialogTime_; }

  private:
    double dialogTime_;
    bool buildSucceeds_;
};

// A scene holding the screen with tag 1, as the screens' own `scene` members make it.
inline engine::Scene* sceneOf(FakeScreen* screen) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen, 0, Screen::SCREEN_TAG);
    return scene;
}

// The running scene's screen layer, or nullptr.
inline FakeScreen* runningScreen() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene == nullptr) return nullptr;
    return dynamic_cast<FakeScreen*>(scene->getChildByTag(Screen::SCREEN_TAG));
}

// Every screen of the game registered as a fake of that name.
inline void registerFakeScreens() {
    for (const char* name : {"SceneSplash", "SceneMenu", "DialogPlaySelects", "ScenePlayerSelects",
                             "ScenePlayOff", "SceneWaitingRoom", "ScenePlayOn"}) {
        ScreenRegistry::add(name, [name] { return sceneOf(Screen::create<FakeScreen>(name)); });
    }
}

}  // namespace frametest
