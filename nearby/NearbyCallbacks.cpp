/*
 * Turns each report from the host into a write to the shared NearbyVar state, a call into
 * CustomVar or a log line. The room, discovery and join results overwrite NearbyVar::state without
 * looking at its old value, and a failure ends in STATE_IDLE, which the online screens take as the
 * loss of their room.
 */
#include "nearby/NearbyCallbacks.h"

#include "engine/Log.h"
#include "nearby/NearbyVar.h"
#include "state/CustomVar.h"

namespace NearbyCallbacks {

void onServiceStarted() {
    // Once set, CustomVar::isNearbyReady() answers false for an unavailable service instead of
    // reconnecting.
    NearbyVar::serviceStarted = true;
}

void onServiceFailed(int code) {
    // 2: the host's service must be updated before rooms work.
    if (code == 2) NearbyVar::serviceOutdated = true;
}

void onStartRoomResult(bool ok) {
    NearbyVar::state = ok ? NearbyVar::STATE_CREATED_ROOM : NearbyVar::STATE_IDLE;
}

void onStartDiscoveryResult(bool ok) {
    NearbyVar::state = ok ? NearbyVar::STATE_STARTED_FIND_ROOM : NearbyVar::STATE_IDLE;
}

void onConnectingResult(bool ok) {
    // The room master's own connections to its clients report here too; its state stays.
    if (CustomVar::w_roomMaster) return;
    NearbyVar::state = ok ? NearbyVar::STATE_JOINED_ROOM : NearbyVar::STATE_IDLE;
}

void onAcceptingClient(const std::string& player) {
    engine::log("new player: %s", player.c_str());
}

void onMessageReceived(const std::string& senderId, const std::string& message) {
    if (senderId.empty() || message.empty()) return;
    engine::logDebug("RECEIVE: %s | %s", message.c_str(), senderId.c_str());
    // The message goes first here, the reverse of this function's own order; both are strings, so
    // the compiler would not notice a swap.
    CustomVar::checkDoubleMessages(message, senderId);
}

void onDisconnected(int index) {
    engine::log("DC: %d", index);
    CustomVar::handleDisconnected(index);
}

void nativeLog(const std::string& text) {
    engine::log("OS: %s", text.c_str());
}

}  // namespace NearbyCallbacks
