/*
 * Finds the play-mode dialog afresh on each call, so no pointer outlives a scene change here.
 */
#include "host/RoomDialogActions.h"

#include "engine/Director.h"
#include "engine/Scene.h"

RoomDialogActions* RoomDialogActions::running() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene == nullptr) return nullptr;
    // A child of another type also gives nullptr.
    return dynamic_cast<RoomDialogActions*>(scene->getChildByTag(1));
}
