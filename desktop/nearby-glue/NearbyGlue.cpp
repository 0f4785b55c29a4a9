/*
 * Ties a nearby host to the game's frame loop: constructing the glue starts the service with
 * events_ as its sink, then adds a frame hook that polls it.
 */
#include "desktop/nearby-glue/NearbyGlue.h"

#include <utility>

#include "desktop/nearby/NearbyComponent.h"

namespace desktop {

NearbyGlue::NearbyGlue(NearbySettings settings,
                       std::shared_ptr<engine::StaticCallRegistry> registry,
                       engine::Director& director)
    : NearbyGlue(std::make_unique<NearbyComponent>(std::move(settings)), std::move(registry),
                 director) {}

NearbyGlue::NearbyGlue(std::unique_ptr<NearbyTransport> component,
                       std::shared_ptr<engine::StaticCallRegistry> registry,
                       engine::Director& director)
    : registry_(std::move(registry)), service_(*registry_), director_(director) {
    service_.start(std::move(component), &events_);
    frameHook_ = director_.addFrameHook([this] { service_.poll(); });
}

NearbyGlue::~NearbyGlue() {
    // The hook goes first, since it captures this and polls service_, which is destroyed once this
    // body ends.
    director_.removeFrameHook(frameHook_);
}

}  // namespace desktop
