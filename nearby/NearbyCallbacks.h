#pragma once
// What the host's nearby component reports, one plain function per callback of its Java class
// "com/brelolab/wrapper/ZividezaRoruvi". The JNI callbacks (NearbyJniCallbacks.cpp) convert their
// Java arguments and call these; the desktop host calls them directly. All of them run on the
// game's main thread.
#include <string>

namespace NearbyCallbacks {

// The host's service client is up.
void onServiceStarted();
// Code 2: the service is too old (NearbyVar::serviceOutdated); any other code changes nothing.
void onServiceFailed(int code);
// Outcome of creating a room: STATE_CREATED_ROOM, or STATE_IDLE when it failed.
void onStartRoomResult(bool ok);
// Outcome of starting discovery: STATE_STARTED_FIND_ROOM, or STATE_IDLE.
void onStartDiscoveryResult(bool ok);
// Outcome of joining, on a client: STATE_JOINED_ROOM, or STATE_IDLE. The room master ignores it.
void onConnectingResult(bool ok);
// The room master accepted a client. Only logged: the newcomer announces itself by message.
void onAcceptingClient(const std::string& player);
// One delivery (one or more messages) from senderId: "SERVER" on a client, the client's endpoint
// id on the room master. Dropped when either is empty.
void onMessageReceived(const std::string& senderId, const std::string& message);
// A player was lost: its index in the room's player list, 0 being the room master.
void onDisconnected(int index);
// A line from the host for the game's log.
void nativeLog(const std::string& text);

}  // namespace NearbyCallbacks
