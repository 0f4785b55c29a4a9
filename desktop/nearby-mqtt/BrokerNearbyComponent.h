#pragma once
// The desktop's nearby host over an MQTT broker: the same call table and events as the LAN
// component (NearbyTransport), so that every screen and message of the game works unchanged,
// with rooms announced, listed, joined and lost through a broker instead of one network. See
// BrokerWire.h for the topics and payloads, BrokerRoomHost.h and BrokerRoomClient.h for the two
// sides of a room, RoomDirectory.h for the bounded room list.
//
// The "service client" of the call table is the broker connection: available while the broker
// has accepted this device. It is made at connectGoogleApiClient and kept up (tried again after
// a loss, on the next broker of the list). A room lives through a lost connection while the link
// finds a broker again within the room's peer timeout: the device then shows its status again
// and its peers, which heard nothing meanwhile, go on. Past that the room ends, reported as on
// the LAN (every player lost on the master, the master lost on a client). When no broker can be
// reached or one refuses the device, this is logged once per outage; every room request fails
// at once with a log line and a notice (the outage's reason the first time); the game's screens
// stay usable.
//
// Threads: as NearbyTransport. The link's thread hands what arrives to a queue under one lock;
// poll() delivers it, and also runs the join and list deadlines.
#include <memory>
#include <string>

#include "desktop/nearby-mqtt/BrokerSettings.h"
#include "desktop/nearby/NearbyTransport.h"

namespace desktop {

class BrokerNearbyComponent : public NearbyTransport {
  public:
    // The link comes from `makeLink` (makeMosquittoLink on the desktop), made once here.
    BrokerNearbyComponent(BrokerSettings settings, const BrokerLinkFactory& makeLink);
    ~BrokerNearbyComponent() override;
    BrokerNearbyComponent(const BrokerNearbyComponent&) = delete;
    BrokerNearbyComponent& operator=(const BrokerNearbyComponent&) = delete;

    void setEvents(NearbyEvents* events) override;
    void poll() override;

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

    // This device's client id: its endpoint id in the rooms it joins.
    std::string roomAddress() const override;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
