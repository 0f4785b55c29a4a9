#pragma once
// The exported calls into the host's nearby class "com/brelolab/wrapper/ZividezaRoruvi", each
// named after its Java static method. Each makes exactly one static call and converts the answer;
// none keeps state. A missing class or method does nothing and answers false, 0 or "". A null
// text counts as "".
#include <cstdint>

namespace NearbyExports {
inline constexpr const char* NEARBY_CLASS = "com/brelolab/wrapper/ZividezaRoruvi";
}

extern "C" {

void setAppId(const char* id);              // "setAppId" (String)V
void setAppName(const char* name);          // "setAppName" (String)V
void setMaxClient(int32_t count);           // "setMaxClient" (I)V
void connectGoogleApiClient();              // ()V
void disconnectGoogleApiClient();           // ()V
void reconnectGoogleApiClient();            // ()V
bool isGoogleApiClientAvailable();          // ()Z
void resetServerState();                    // ()V
void createRoom(const char* name);          // (String)V
void setRoomStarted(bool started);          // (Z)V
void closeRoom();                           // ()V
void acceptClientComplete();                // ()V
void removeClient(const char* endpointId);  // (String)V
void startRoomDiscovery();                  // ()V
void stopRoomDiscovery();                   // ()V
int32_t getRoomCount();                     // ()I
// (I)String. The answers are copies the caller owns and releases with free(); never null ("" when
// the host has no answer).
char* getRoomIdByIndex(int32_t index);
char* getRoomNameByIndex(int32_t index);
void joinRoom(const char* roomId);                                     // (String)V
void leaveRoom();                                                      // ()V
void sendMessage(const char* text);                                    // (String)V
void sendMessageWithTarget(const char* text, const char* endpointId);  // (String, String)V
void relayMessage(const char* text, const char* fromEndpointId);       // (String, String)V
void setGameEnded(bool ended);                                         // (Z)V

}  // extern "C"
