/*
 * Defines the shared nearby state and puts a std::string interface over the exported C functions.
 * Outgoing texts are lent as c_str() for the length of the call. Room ids and names come back as
 * malloc'd buffers, which adopt() turns into strings and frees, so callers of this class never own
 * raw memory.
 */
#include "nearby/NearbyVar.h"

#include <cstdlib>

#include "nearby/NearbyExports.h"

int32_t NearbyVar::state = NearbyVar::STATE_IDLE;
bool NearbyVar::serviceStarted = false;
bool NearbyVar::serviceOutdated = false;

namespace {

// Takes over a text the exported call handed us.
std::string adopt(char* text) {
    // copyOf in NearbyExports.cpp returns null when its allocation fails; a std::string must not
    // be built from that.
    if (text == nullptr) return "";
    std::string copy(text);
    // Must be free(), to match the malloc in copyOf, and must follow the copy, which reads the
    // buffer.
    std::free(text);
    return copy;
}

}  // namespace

void NearbyVar::jniSetAppId(const std::string& id) {
    setAppId(id.c_str());
}

void NearbyVar::jniSetAppName(const std::string& name) {
    setAppName(name.c_str());
}

void NearbyVar::jniSetMaxClient(int32_t count) {
    setMaxClient(count);
}

void NearbyVar::jniConnectService() {
    connectGoogleApiClient();
}

void NearbyVar::jniDisconnectService() {
    disconnectGoogleApiClient();
}

void NearbyVar::jniReconnectService() {
    reconnectGoogleApiClient();
}

bool NearbyVar::jniIsServiceAvailable() {
    return isGoogleApiClientAvailable();
}

void NearbyVar::jniResetServerState() {
    resetServerState();
}

void NearbyVar::jniCreateRoom(const std::string& name) {
    // Leaves `state` alone; onStartRoomResult moves it once the host has answered.
    createRoom(name.c_str());
}

void NearbyVar::jniSetRoomStarted(bool started) {
    setRoomStarted(started);
}

void NearbyVar::jniCloseRoom() {
    closeRoom();
}

void NearbyVar::jniAcceptClientComplete() {
    acceptClientComplete();
}

void NearbyVar::jniRemoveClient(const std::string& endpointId) {
    removeClient(endpointId.c_str());
}

void NearbyVar::jniSetGameEnded(bool ended) {
    setGameEnded(ended);
}

void NearbyVar::jniStartRoomDiscovery() {
    startRoomDiscovery();
}

void NearbyVar::jniStopRoomDiscovery() {
    stopRoomDiscovery();
}

int32_t NearbyVar::jniGetRoomCount() {
    return getRoomCount();
}

std::string NearbyVar::jniGetRoomIdByIndex(int32_t index) {
    // The index goes to the host unchecked. With a room count of 3, the caller may ask for 0 to 2.
    return adopt(getRoomIdByIndex(index));
}

std::string NearbyVar::jniGetRoomNameByIndex(int32_t index) {
    return adopt(getRoomNameByIndex(index));
}

void NearbyVar::jniJoinRoom(const std::string& roomId) {
    joinRoom(roomId.c_str());
}

void NearbyVar::jniLeaveRoom() {
    leaveRoom();
}

void NearbyVar::jniSendMessage(const std::string& text) {
    // The text crosses as a C string, so it ends at its first 0 byte.
    sendMessage(text.c_str());
}

void NearbyVar::jniSendMessageWithTarget(const std::string& text, const std::string& endpointId) {
    sendMessageWithTarget(text.c_str(), endpointId.c_str());
}

void NearbyVar::jniRelayMessage(const std::string& text, const std::string& fromEndpointId) {
    // The id names the client to leave out, whereas in jniSendMessageWithTarget it names the one
    // to reach.
    relayMessage(text.c_str(), fromEndpointId.c_str());
}
