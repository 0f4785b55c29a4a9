/*
 * Runs the application's hooks from one process-wide set, testing each before the call because
 * invoking an empty std::function throws.
 */
#include "host/HostHooks.h"

HostHooks& HostHooks::shared() {
    // Built on first use, so callers need no set-up order.
    static HostHooks hooks;
    return hooks;
}

void HostHooks::callStopFrameLoop() const {
    if (stopFrameLoop) stopFrameLoop();
}

void HostHooks::callStartFrameLoop() const {
    if (startFrameLoop) startFrameLoop();
}

void HostHooks::callEndDirector() const {
    if (endDirector) endDirector();
}

float HostHooks::pixelScale() const {
    return pixelsPerDesignUnit ? pixelsPerDesignUnit() : 1.0f;
}

RoomDialogActions* HostHooks::roomDialog() const {
    return runningRoomDialog ? runningRoomDialog() : nullptr;
}
