#pragma once
// What the nearby component reports to the game: one member per callback of the host's nearby
// class, with the same meaning. NearbyComponent::poll() calls them, on the thread that polls (the
// game's main thread), never from the network thread. Every member does nothing by default.
#include <string>

namespace desktop {

class NearbyEvents {
  public:
    virtual ~NearbyEvents() = default;
    // The service client is up (after connectGoogleApiClient or reconnectGoogleApiClient).
    virtual void onServiceStarted() {}
    virtual void onServiceFailed(int /*code*/) {}
    // Outcome of createRoom: the room is advertised and accepts clients.
    virtual void onStartRoomResult(bool /*ok*/) {}
    // Outcome of startRoomDiscovery.
    virtual void onStartDiscoveryResult(bool /*ok*/) {}
    // Outcome of joinRoom, on the joining device.
    virtual void onConnectingResult(bool /*ok*/) {}
    // On the room master: a client was accepted; `player` is its endpoint id.
    virtual void onAcceptingClient(const std::string& /*player*/) {}
    // One whole message. senderId is "SERVER" on a client, the client's endpoint id on the master.
    virtual void onMessageReceived(const std::string& /*senderId*/,
                                   const std::string& /*message*/) {}
    // A peer was lost: on the master the player's index in the room (master 0, clients in the
    // order of their first message, closing up before the game starts); 0 on a client.
    virtual void onDisconnected(int /*index*/) {}
    // A line worth showing in the game's log.
    virtual void nativeLog(const std::string& /*text*/) {}
};

}  // namespace desktop
