#pragma once
// The nearby layer's room state as start-up and the background rule see it. The nearby layer
// installs its own functions when it starts; until then there is no room, nothing under way and
// nothing to reset.
#include <functional>

struct NearbyHooks {
    // Clears NearbyVar::serviceStarted (the service must be started again after a pause).
    std::function<void()> clearServiceStarted;
    // CustomVar::w_isRoomStarted is set or NearbyVar::state is not STATE_IDLE.
    std::function<bool()> roomUnderWay;
    // Clears CustomVar::w_isRoomStarted and sets NearbyVar::state to STATE_IDLE.
    std::function<void()> resetRoom;

    static NearbyHooks& shared();
};
