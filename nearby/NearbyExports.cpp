/*
 * Forwards exported C functions to the static Java methods of the same names. Calls without an
 * answer go through call(), while queries use StaticCall directly to get their bool, int or
 * string. Texts pass through text() on the way in; room ids and names leave through copyOf(), as
 * buffers that outlive the call.
 */
#include "nearby/NearbyExports.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/StaticCall.h"

using engine::JValue;
using engine::StaticCall;
using NearbyExports::NEARBY_CLASS;

namespace {

// Building a std::string from a null pointer is undefined, so null is replaced before the
// construction.
std::string text(const char* value) {
    return value != nullptr ? value : "";
}

void call(const char* method, const std::vector<JValue>& args = {}) {
    StaticCall::callVoid(NEARBY_CLASS, method, args);
}

// Allocates with malloc because the caller releases with free(). The extra byte holds the
// terminator: "ab" takes 3 bytes. If the allocation fails, the null is passed on.
char* copyOf(const std::string& value) {
    char* copy = static_cast<char*>(std::malloc(value.size() + 1));
    if (copy != nullptr) std::memcpy(copy, value.c_str(), value.size() + 1);
    return copy;
}

}  // namespace

extern "C" {

void setAppId(const char* id) {
    call("setAppId", {text(id)});
}

void setAppName(const char* name) {
    call("setAppName", {text(name)});
}

void setMaxClient(int32_t count) {
    call("setMaxClient", {count});
}

void connectGoogleApiClient() {
    call("connectGoogleApiClient");
}

void disconnectGoogleApiClient() {
    call("disconnectGoogleApiClient");
}

void reconnectGoogleApiClient() {
    call("reconnectGoogleApiClient");
}

bool isGoogleApiClientAvailable() {
    return StaticCall::callBool(NEARBY_CLASS, "isGoogleApiClientAvailable");
}

void resetServerState() {
    call("resetServerState");
}

void createRoom(const char* name) {
    call("createRoom", {text(name)});
}

void setRoomStarted(bool started) {
    call("setRoomStarted", {started});
}

void closeRoom() {
    call("closeRoom");
}

void acceptClientComplete() {
    call("acceptClientComplete");
}

void removeClient(const char* endpointId) {
    call("removeClient", {text(endpointId)});
}

void startRoomDiscovery() {
    call("startRoomDiscovery");
}

void stopRoomDiscovery() {
    call("stopRoomDiscovery");
}

int32_t getRoomCount() {
    return StaticCall::callInt(NEARBY_CLASS, "getRoomCount");
}

char* getRoomIdByIndex(int32_t index) {
    // The answer is a temporary string that dies at the end of this statement; returning its
    // c_str() instead of a copy would leave the caller a dangling pointer.
    return copyOf(StaticCall::callString(NEARBY_CLASS, "getRoomIdByIndex", {index}));
}

char* getRoomNameByIndex(int32_t index) {
    return copyOf(StaticCall::callString(NEARBY_CLASS, "getRoomNameByIndex", {index}));
}

void joinRoom(const char* roomId) {
    call("joinRoom", {text(roomId)});
}

void leaveRoom() {
    call("leaveRoom");
}

void sendMessage(const char* message) {
    call("sendMessage", {text(message)});
}

void sendMessageWithTarget(const char* message, const char* endpointId) {
    // Text first, receiver second, as in the Java method; swapped arguments would still compile.
    call("sendMessageWithTarget", {text(message), text(endpointId)});
}

void relayMessage(const char* message, const char* fromEndpointId) {
    call("relayMessage", {text(message), text(fromEndpointId)});
}

void setGameEnded(bool ended) {
    call("setGameEnded", {ended});
}

}  // extern "C"
