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

#include "desktop/nearby/NearbySettings.h"
#include "desktop/nearby/NearbyTransport.h"

namespace desktop {

class NearbyComponent : public NearbyTransport {
  public:
    explicit NearbyComponent(NearbySettings settings = {});
    ~NearbyComponent() override;
    NearbyComponent(const NearbyComponent&) = delete;
    NearbyComponent& operator=(const NearbyComponent&) = delete;

    // The sink poll() reports to; nullptr drops what arrives. Not owned.
    void setEvents(NearbyEvents* events) override;
    // Delivers every event queued since the last poll, in order.
    void poll() override;

    // The call table of the host's nearby class (NearbyTransport).
    void setAppId(const std::string& id) override;
    void setAppName(const std::string& name) override;
    void setMaxClient(int count) override;
    void connectGoogleApiClient() override;
    void disconnectGoogleApiClient() override;
    void reconnectGoogleApiClient() override;
    bool isGoogleApiClientAvailable() const override;
    void resetServerState() override;
    void createRoom(const std::string& name) override;
    void setRoomStarted(bool started) override;
    void setGameEnded(bool ended) override;
    void closeRoom() override;
    void acceptClientComplete() override;
    void removeClient(const std::string& endpointId) override;
    void startRoomDiscovery() override;
    void stopRoomDiscovery() override;
    int getRoomCount() const override;
    std::string getRoomIdByIndex(int index) const override;
    std::string getRoomNameByIndex(int index) const override;
    void joinRoom(const std::string& roomId) override;
    void leaveRoom() override;
    void sendMessage(const std::string& message) override;
    void sendMessageWithTarget(const std::string& message, const std::string& endpointId) override;
    void relayMessage(const std::string& message, const std::string& fromEndpointId) override;

    // "tcpPort discoveryPort" of the room this device serves (0 0 without one).
    std::string roomAddress() const override;

    // Ports of the room this device serves (0 without one), for tools and tests.
    uint16_t roomTcpPort() const;
    uint16_t roomDiscoveryPort() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
