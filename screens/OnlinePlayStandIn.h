#pragma once
// Until the online play scene is part of the game, a started room opens this screen in its place
// (registered under "ScenePlayOn" only when nothing else is): it shows the room's seats with
// their players. Back leaves the room for the main menu.
#include "frame/Screen.h"

class OnlinePlayStandIn : public Screen {
  public:
    static constexpr const char* NAME = "ScenePlayOn";

    OnlinePlayStandIn();
    static engine::Scene* scene();

  protected:
    bool build() override;
    void onBack() override;
    void takeLeave() override;
};
