#pragma once
// The desktop's nearby host in the running game (the LAN component, or the broker component
// when one is chosen): offered to the game under the nearby class in the host's registry, its
// service client connected at start-up as the phone's activity connects its own, and polled at
// the start of every frame so that every callback runs on the game's main thread.
#include <memory>

#include "desktop/nearby-glue/GameNearbyEvents.h"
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

    NearbyTransport& component() { return *component_; }

  private:
    GameNearbyEvents events_;
    std::unique_ptr<NearbyTransport> component_;  // after events_: gone before its sink
    std::shared_ptr<engine::StaticCallRegistry> registry_;
    engine::Director& director_;
    int frameHook_ = 0;
};

}  // namespace desktop
