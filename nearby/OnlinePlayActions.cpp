/*
 * Looks up the online play screen afresh on each call, by tag, then name, then type, so no pointer
 * to a replaced scene is kept.
 */
#include "nearby/OnlinePlayActions.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

engine::Node* runningScreen() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    return scene != nullptr ? scene->getChildByTag(1) : nullptr;
}

}  // namespace

bool OnlinePlayActions::isRunning() {
    engine::Node* screen = runningScreen();
    return screen != nullptr && screen->getName() == SCENE_NAME;
}

OnlinePlayActions* OnlinePlayActions::running() {
    if (!isRunning()) return nullptr;
    // The cast yields nullptr for a layer that bears the name without deriving from
    // OnlinePlayActions.
    return dynamic_cast<OnlinePlayActions*>(runningScreen());
}
