#pragma once
// Offers a nearby host (the LAN or the broker component) to the game through the static-call
// facility, under the class path the game calls for nearby connections, with the JNI signature of
// every method.
#include "desktop/nearby/NearbyTransport.h"
#include "engine/StaticCall.h"

namespace desktop {

constexpr const char* NEARBY_CLASS_PATH = "com/brelolab/wrapper/ZividezaRoruvi";

// The component must outlive the registration (or the class be removed from the registry).
void registerNearbyComponent(engine::StaticCallRegistry& registry, NearbyTransport& component);

}  // namespace desktop
