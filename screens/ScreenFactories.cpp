#include "screens/ScreenFactories.h"

#include <string>

#include "dialogs/BreloGUI.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "frame/ScreenRegistry.h"
#include "screens/DialogPlaySelects.h"
#include "screens/SceneMenu.h"
#include "screens/ScenePlayOff.h"
#include "screens/ScenePlayerSelects.h"
#include "screens/SceneSplash.h"

namespace {

// Until the waiting room is built, a room reached from the play-mode screen shows its name and
// its players on a plain screen named after it.
engine::Scene* waitingRoomStandIn() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::LayerColor::create({55, 42, 33, 255});
    layer->setName("SceneWaitingRoom");
    std::string text = "Room: " + CustomVar::w_roomName;
    for (int32_t k = 0; k < CustomVar::w_jmlBermain && k < CustomVar::SEAT_COUNT; ++k) {
        text += "\n" + CustomVar::w_Players[k].name;
    }
    if (engine::Label* label = engine::Label::createWithTTF(text, "fonts/comicbd.ttf", 30)) {
        label->setPosition(engine::Director::shared().getVisibleSize().width / 2, 384);
        label->setName("roomText");
        layer->addChild(label);
    }
    scene->addChild(layer, 0, 1);
    return scene;
}

}  // namespace

void registerGameScreens() {
    // Splash and menus.
    ScreenRegistry::add(SceneSplash::NAME, SceneSplash::scene);
    ScreenRegistry::add(SceneMenu::NAME, SceneMenu::scene);
    ScreenRegistry::add(DialogPlaySelects::NAME, DialogPlaySelects::scene);
    // The result dialog of an online game ranks the room's roster and marks this device's row.
    BreloGUI::onlineResult = [] {
        return BreloGUI::OnlineResult{&CustomVar::w_Players, CustomVar::w_idxPlayer};
    };

    // Offline play.
    ScreenRegistry::add(ScenePlayerSelects::NAME, ScenePlayerSelects::scene);
    ScreenRegistry::add(ScenePlayOff::NAME, ScenePlayOff::scene);

    // Nearby play.
    ScreenRegistry::add("SceneWaitingRoom", waitingRoomStandIn);
}
