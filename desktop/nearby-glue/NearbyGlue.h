#pragma once
// The desktop's nearby host in a process that links the game itself (nearby-game-master): the
// LAN component, or the given one, offered to the game under the nearby class in the host's
// registry (NearbyService), its events handed straight to the game's nearby callbacks, polled at
// the start of every frame so that every callback runs on the game's main thread.
#include <memory>

#include "desktop/nearby-glue/GameNearbyEvents.h"
#include "desktop/nearby-glue/NearbyService.h"
#include "desktop/nearby/NearbySettings.h"
#include "desktop/nearby/NearbyTransport.h"
#include "engine/Director.h"
#include "engine/StaticCall.h"

namespace desktop {

class NearbyGlue {
  public:
    // Runs the LAN component with these settings.
    NearbyGlue(NearbySettings settings, std::shared_ptr<engine::StaticCallRegistry> registry,
               engine::Director& director);
    // Runs the given nearby host.
    NearbyGlue(std::unique_ptr<NearbyTransport> component,
               std::shared_ptr<engine::StaticCallRegistry> registry, engine::Director& director);
    // Stops polling, withdraws the nearby class from the registry (the game's nearby calls then
    // find no host) and stops the network: rooms served or joined end for their peers.
    ~NearbyGlue();
    NearbyGlue(const NearbyGlue&) = delete;
    NearbyGlue& operator=(const NearbyGlue&) = delete;

    NearbyTransport& component() { return *service_.component(); }

  private:
    GameNearbyEvents events_;
    std::shared_ptr<engine::StaticCallRegistry> registry_;
    NearbyService service_;  // after events_ and registry_: gone before them
    engine::Director& director_;
    int frameHook_ = 0;
};

}  // namespace desktop
