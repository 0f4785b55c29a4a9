#pragma once
// What a desktop nearby host offers the game: the call table of the host's nearby class
// ("com/brelolab/wrapper/ZividezaRoruvi"), one member per Java static method with the same
// meaning, and the events it reports back (NearbyEvents). The LAN component (NearbyComponent)
// and the broker component (desktop/nearby-mqtt) both implement it, so the registration, the
// game's glue and the peer tool serve either unchanged.
//
// Threads: every member is called from one thread (the game's main thread); poll() hands what
// arrived since the last poll to the events sink on that thread. Queries answer at once.
#include <string>

#include "desktop/nearby/NearbyEvents.h"

namespace desktop {

class NearbyTransport {
  public:
    virtual ~NearbyTransport() = default;

    // The sink poll() reports to; nullptr drops what arrives. Not owned.
    virtual void setEvents(NearbyEvents* events) = 0;
    // Delivers every event queued since the last poll, in order.
    virtual void poll() = 0;

    virtual void setAppId(const std::string& id) = 0;
    virtual void setAppName(const std::string& name) = 0;
    virtual void setMaxClient(int count) = 0;
    virtual void connectGoogleApiClient() = 0;
    virtual void disconnectGoogleApiClient() = 0;
    virtual void reconnectGoogleApiClient() = 0;
    virtual bool isGoogleApiClientAvailable() const = 0;
    virtual void resetServerState() = 0;
    virtual void createRoom(const std::string& name) = 0;
    virtual void setRoomStarted(bool started) = 0;
    virtual void setGameEnded(bool ended) = 0;
    virtual void closeRoom() = 0;
    virtual void acceptClientComplete() = 0;
    virtual void removeClient(const std::string& endpointId) = 0;
    virtual void startRoomDiscovery() = 0;
    virtual void stopRoomDiscovery() = 0;
    virtual int getRoomCount() const = 0;
    virtual std::string getRoomIdByIndex(int index) const = 0;
    virtual std::string getRoomNameByIndex(int index) const = 0;
    virtual void joinRoom(const std::string& roomId) = 0;
    virtual void leaveRoom() = 0;
    virtual void sendMessage(const std::string& message) = 0;
    virtual void sendMessageWithTarget(const std::string& message,
                                       const std::string& endpointId) = 0;
    virtual void relayMessage(const std::string& message, const std::string& fromEndpointId) = 0;

    // A short description of where rooms live, for tools' lines ("" when there is none).
    virtual std::string roomAddress() const { return ""; }
};

}  // namespace desktop
