#pragma once
// The waiting room: the screen between a room being created or joined and the online game.
// For now it shows the room's name and the players in it.
#include "frame/Screen.h"

class SceneWaitingRoom : public Screen {
  public:
    static constexpr const char* NAME = "SceneWaitingRoom";

    SceneWaitingRoom();
    static engine::Scene* scene();

  protected:
    bool build() override;
};
