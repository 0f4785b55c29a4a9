#pragma once
// The desktop's nearby-connections component: what the phone's host offers the game under
// "com/brelolab/wrapper/ZividezaRoruvi", built on a LAN. Rooms are found over UDP (probes to
// broadcast addresses or to given targets) and joined over TCP.
//
// Threads: every member is called from the game's main thread. The network runs on a thread of
// the component's own; what it learns waits in a queue until poll() hands it to the events sink,
// on the caller's thread. Queries (room list, availability) answer at once.
//
// The desktop host calls connectGoogleApiClient() once at start-up, as the phone's activity
// connects its service client, and poll() once per frame.
#include <cstdint>
#include <memory>
#include <string>

#include "desktop/nearby/NearbyEvents.h"
#include "desktop/nearby/NearbySettings.h"

namespace desktop {

class NearbyComponent {
  public:
    explicit NearbyComponent(NearbySettings settings = {});
    ~NearbyComponent();
    NearbyComponent(const NearbyComponent&) = delete;
    NearbyComponent& operator=(const NearbyComponent&) = delete;

    // The sink poll() reports to; nullptr drops what arrives. Not owned.
    void setEvents(NearbyEvents* events);
    // Delivers every event queued since the last poll, in order.
    void poll();

    // The call table of the host's nearby class.
    void setAppId(const std::string& id);
    void setAppName(const std::string& name);
    void setMaxClient(int count);
    void connectGoogleApiClient();
    void disconnectGoogleApiClient();
    void reconnectGoogleApiClient();
    bool isGoogleApiClientAvailable() const;
    void resetServerState();
    void createRoom(const std::string& name);
    void setRoomStarted(bool started);
    void setGameEnded(bool ended);
    void closeRoom();
    void acceptClientComplete();
    void removeClient(const std::string& endpointId);
    void startRoomDiscovery();
    void stopRoomDiscovery();
    int getRoomCount() const;
    std::string getRoomIdByIndex(int index) const;
    std::string getRoomNameByIndex(int index) const;
    void joinRoom(const std::string& roomId);
    void leaveRoom();
    void sendMessage(const std::string& message);
    void sendMessageWithTarget(const std::string& message, const std::string& endpointId);
    void relayMessage(const std::string& message, const std::string& fromEndpointId);

    // Ports of the room this device serves (0 without one), for tools and tests.
    uint16_t roomTcpPort() const;
    uint16_t roomDiscoveryPort() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
