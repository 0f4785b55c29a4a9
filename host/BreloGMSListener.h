#pragma once
// Receives the host's answers to the location requests and repeats, once, the room action the
// player had asked for. The answer itself is not read: the repeated action asks the readiness
// check again, which finds out for itself.
#include <cstdint>

class BreloGMSListener {
  public:
    static constexpr int32_t STATE_IDLE = 0;
    static constexpr int32_t STATE_CREATE_ROOM = 1;
    static constexpr int32_t STATE_JOIN_ROOM = 2;
    // The room action to repeat; set by the play-mode dialog just before its readiness check.
    static int32_t state;

    static void onRequestLocationAccessResult(bool granted);
    static void onRequestEnableLocationResult(bool enabled);

  private:
    static void repeatPendingAction();
};
