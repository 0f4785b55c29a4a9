#include "desktop/nearby-glue/NearbyGlue.h"

#include <utility>

#include "desktop/nearby/NearbyComponent.h"
#include "desktop/nearby/NearbyRegistration.h"

namespace desktop {

NearbyGlue::NearbyGlue(NearbySettings settings,
                       std::shared_ptr<engine::StaticCallRegistry> registry,
                       engine::Director& director)
    : NearbyGlue(std::make_unique<NearbyComponent>(std::move(settings)), std::move(registry),
                 director) {}

NearbyGlue::NearbyGlue(std::unique_ptr<NearbyTransport> component,
                       std::shared_ptr<engine::StaticCallRegistry> registry,
                       engine::Director& director)
    : component_(std::move(component)), registry_(std::move(registry)), director_(director) {
    component_->setEvents(&events_);
    registerNearbyComponent(*registry_, *component_);
    component_->connectGoogleApiClient();
    frameHook_ = director_.addFrameHook([this] { component_->poll(); });
}

NearbyGlue::~NearbyGlue() {
    director_.removeFrameHook(frameHook_);
    registry_->removeClass(NEARBY_CLASS_PATH);
    component_->setEvents(nullptr);
}

}  // namespace desktop
