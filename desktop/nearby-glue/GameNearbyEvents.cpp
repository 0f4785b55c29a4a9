/*
 * Passes each nearby event straight to the game's function of the same name, on the caller's
 * thread and before returning, with no queue or state in between.
 */
#include "desktop/nearby-glue/GameNearbyEvents.h"

#include "nearby/NearbyCallbacks.h"

namespace desktop {

void GameNearbyEvents::onServiceStarted() {
    // The qualifier is needed here and in the methods below: an unqualified call would find this
    // class's own method and recurse without end.
    NearbyCallbacks::onServiceStarted();
}

void GameNearbyEvents::onServiceFailed(int code) {
    NearbyCallbacks::onServiceFailed(code);
}

void GameNearbyEvents::onStartRoomResult(bool ok) {
    NearbyCallbacks::onStartRoomResult(ok);
}

void GameNearbyEvents::onStartDiscoveryResult(bool ok) {
    NearbyCallbacks::onStartDiscoveryResult(ok);
}

void GameNearbyEvents::onConnectingResult(bool ok) {
    NearbyCallbacks::onConnectingResult(ok);
}

void GameNearbyEvents::onAcceptingClient(const std::string& player) {
    NearbyCallbacks::onAcceptingClient(player);
}

void GameNearbyEvents::onMessageReceived(const std::string& senderId, const std::string& message) {
    NearbyCallbacks::onMessageReceived(senderId, message);
}

void GameNearbyEvents::onDisconnected(int index) {
    NearbyCallbacks::onDisconnected(index);
}

void GameNearbyEvents::nativeLog(const std::string& text) {
    NearbyCallbacks::nativeLog(text);
}

}  // namespace desktop
