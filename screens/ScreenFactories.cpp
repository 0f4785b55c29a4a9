#include "screens/ScreenFactories.h"

#include "dialogs/BreloGUI.h"
#include "frame/ScreenRegistry.h"
#include "screens/DialogPlaySelects.h"
#include "screens/SceneMenu.h"
#include "screens/ScenePlayOff.h"
#include "screens/ScenePlayOn.h"
#include "screens/ScenePlayerSelects.h"
#include "screens/SceneSplash.h"
#include "screens/SceneWaitingRoom.h"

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
    ScreenRegistry::add(SceneWaitingRoom::NAME, SceneWaitingRoom::scene);
    ScreenRegistry::add(ScenePlayOn::NAME, ScenePlayOn::scene);
}
