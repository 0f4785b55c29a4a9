#pragma once
// The menu screens running headless: the game fixture with every screen of this layer
// registered and stand-ins for the screens that follow the play-mode choice.
#include <string>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "frame/ScreenRegistry.h"
#include "screens/ScreenFactories.h"
#include "tests/dialogs/GameFixture.h"

namespace menutest {

// A screen of another layer: an empty layer named after it, in a scene at tag 1.
inline engine::Scene* standInScene(const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setName(name);
    scene->addChild(layer, 0, 1);
    return scene;
}

class MenuFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        GlobalVar::interstitialCounter = 0;
        registerGameScreens();
        for (const char* name : {"ScenePlayerSelects", "ScenePlayOff", "SceneWaitingRoom"}) {
            ScreenRegistry::add(name, [name] { return standInScene(name); });
        }
    }
    // Runs a screen's scene and lets one frame pass so that it is the running one.
    template <class T>
    T* run(engine::Scene* scene) {
        engine::Director::shared().runWithScene(scene);
        app().step();
        return dynamic_cast<T*>(runningScreen());
    }
    // The running screen's name when it is a stand-in, else empty.
    static std::string standInName() {
        engine::Node* screen = runningScreen();
        return screen != nullptr ? screen->getName() : "";
    }
    static bool inTransition() {
        return dynamic_cast<engine::TransitionScene*>(
                   engine::Director::shared().getRunningScene()) != nullptr;
    }
    // Frame positions (centred rule) on this 16:9 screen.
    void tapFrame(float x, float y) {
        app().tap(x + GlobalVar::relativeSize.x, y + GlobalVar::relativeSize.y);
        app().step();
    }
};

}  // namespace menutest
