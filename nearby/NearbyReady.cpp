// Whether the room dialog may create, join or search rooms now.
#include "engine/Log.h"
#include "host/BreloGMS.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

bool CustomVar::isNearbyReady() {
    engine::log("trying check GMS");
    if (NearbyVar::jniIsServiceAvailable()) {
        engine::log("GMS available");
        // Nearby rooms need location: ask for what is missing; the answer repeats the room action.
        if (!BreloGMS::isLocationAccessPermitted()) {
            BreloGMS::requestLocationAccess();
            return false;
        }
        if (!BreloGMS::isLocationEnabled()) {
            BreloGMS::requestEnableLocation();
            return false;
        }
        return true;
    }
    engine::log("gms unavailable");
    if (!BreloGMS::isGMSAvailable()) {
        engine::log("try request GMS");
        BreloGMS::requestEnableGMS();
        return false;
    }
    // The service started once and is down again: the user tries again later.
    if (NearbyVar::serviceStarted) return false;
    // The caller goes on while the host reconnects; its own time-outs cover a reconnect that
    // never finishes.
    engine::log("reconnect gms");
    NearbyVar::jniReconnectService();
    return true;
}
