#include "desktop/nearby-glue/NearbyAppHooks.h"

#include "app/NearbyHooks.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

void installNearbyHooks() {
    NearbyHooks& hooks = NearbyHooks::shared();
    // The host's service must report again that it started after the game was away.
    hooks.clearServiceStarted = [] { NearbyVar::serviceStarted = false; };
    // A started game or any room activity: the peers will not have waited for this device.
    hooks.roomUnderWay = [] {
        return CustomVar::w_isRoomStarted || NearbyVar::state != NearbyVar::STATE_IDLE;
    };
    // The online screens read STATE_IDLE as the loss of their room and close.
    hooks.resetRoom = [] {
        CustomVar::w_isRoomStarted = false;
        NearbyVar::state = NearbyVar::STATE_IDLE;
    };
}
