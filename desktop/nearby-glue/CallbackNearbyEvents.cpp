/*
 * Turns each nearby event into one deliver() call under the shared class path, with the event's
 * name as text and its arguments as a list of engine values. The names are matched at run time, so
 * a misspelt one still compiles.
 */
#include "desktop/nearby-glue/CallbackNearbyEvents.h"

#include "desktop/nearby/NearbyRegistration.h"

namespace desktop {

void CallbackNearbyEvents::onServiceStarted() {
    game_.deliver(NEARBY_CLASS_PATH, "onServiceStarted", {});
}

void CallbackNearbyEvents::onServiceFailed(int code) {
    // The braces make the value an int32_t, the integer type engine values hold, and refuse a
    // narrowing conversion at compile time.
    game_.deliver(NEARBY_CLASS_PATH, "onServiceFailed", {int32_t{code}});
}

void CallbackNearbyEvents::onStartRoomResult(bool ok) {
    game_.deliver(NEARBY_CLASS_PATH, "onStartRoomResult", {ok});
}

void CallbackNearbyEvents::onStartDiscoveryResult(bool ok) {
    game_.deliver(NEARBY_CLASS_PATH, "onStartDiscoveryResult", {ok});
}

void CallbackNearbyEvents::onConnectingResult(bool ok) {
    game_.deliver(NEARBY_CLASS_PATH, "onConnectingResult", {ok});
}

void CallbackNearbyEvents::onAcceptingClient(const std::string& player) {
    game_.deliver(NEARBY_CLASS_PATH, "onAcceptingClient", {player});
}

void CallbackNearbyEvents::onMessageReceived(const std::string& senderId,
                                             const std::string& message) {
    // The order counts: both arguments are strings, so swapping them would go unnoticed by the
    // compiler.
    game_.deliver(NEARBY_CLASS_PATH, "onMessageReceived", {senderId, message});
}

void CallbackNearbyEvents::onDisconnected(int index) {
    game_.deliver(NEARBY_CLASS_PATH, "onDisconnected", {int32_t{index}});
}

void CallbackNearbyEvents::nativeLog(const std::string& text) {
    game_.deliver(NEARBY_CLASS_PATH, "nativeLog", {text});
}

}  // namespace desktop
