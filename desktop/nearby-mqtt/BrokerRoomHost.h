#pragma once
// The room master's side of a room over a broker: announces the room (a retained status that
// its last will clears), welcomes clients up to the cap, carries messages and keeps the room's
// player list (RoomPlayerList) so that a lost client is reported by its place in the roster.
//
// A client is welcomed only once the master has seen its retained status naming this room: from
// then on the client's last will (which empties that status) tells the master when the broker
// loses it at once when its connection drops. A guest that stays silent (frozen, or its network
// gone) is given up after the peer timeout, as on the LAN: the master sends each guest an
// envelope at least every heartbeat interval and expects the same. Every envelope's sender is the
// {from} of its topic, which the broker checks; envelopes from devices that are not welcomed
// guests, or that make no sense from a guest, are dropped and logged. As on the LAN, a welcomed
// guest must announce its player in time, a started game takes messages from its players only,
// and each guest's messages are charged to its own relay allowance as they arrive (a guest past
// it is sent away before its burst is relayed to anyone).
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "desktop/nearby-mqtt/BrokerContext.h"
#include "desktop/nearby/NearbySettings.h"
#include "desktop/nearby/RoomPlayerList.h"

namespace desktop {

class BrokerRoomHost {
  public:
    using Clock = std::chrono::steady_clock;
    explicit BrokerRoomHost(BrokerContext& context, PeerRate relayRate = DEFAULT_RELAY_RATE)
        : context_(context), relayBudget_(relayRate) {}

    void open(const std::string& serviceId, const std::string& roomName, const std::string& roomId,
              uint64_t createdMs);
    // Ends the room: every guest is told, the announcement withdrawn. No loss is reported.
    void close();
    // The broker connection is gone: every player still in the room is reported lost (the
    // master itself, index 0, when there is none), and nothing is published.
    void lostBroker();
    // A broker took the device back after a loss: the announcement and the watches of the
    // guests are made again (the new connection may be to another node).
    void resumed();
    bool isOpen() const { return open_; }

    // Started or closed to newcomers, the room is no longer listed; its guests stay.
    void setStarted(bool started);
    void closeToNewClients();
    void setMaxClients(int count) { maxClients_ = count; }
    // How long a guest whose status went empty (its last will) may take to show it again
    // before it is given up: zero on one broker (the will means it is gone); over a cluster the
    // node that lost it may publish its will while the device is already on its way to another.
    void setGoneGrace(Clock::duration grace) { goneGrace_ = grace; }

    void sendToAll(std::string_view message);
    bool sendTo(const std::string& endpointId, std::string_view message);
    void relay(std::string_view message, const std::string& exceptEndpointId);
    // Sends that guest away as this device's own decision: no loss is reported.
    bool removeClient(const std::string& endpointId);

    void onEnvelope(const std::string& from, const Envelope& envelope);
    void onStatus(const std::string& from, const DeviceStatus& status);
    struct Periods {
        Clock::duration joinTimeout;      // a guest that never shows its status is forgotten
        Clock::duration announceTimeout;  // a welcomed guest that never announces a player
        Clock::duration heartbeat;
        Clock::duration peerTimeout;
    };
    // Heartbeats, silent guests and guests that never showed their status.
    void tick(Clock::time_point now, const Periods& periods);

  private:
    struct Guest {
        std::string id;
        bool welcomed = false;
        Clock::time_point since;  // its hello, then its welcome
        Clock::time_point lastHeard;
        Clock::time_point lastSent;
        std::optional<Clock::time_point> goneSince;  // its status went empty then
    };

    void publishStatus();
    void sendTo(Guest& guest, std::string_view envelope);
    void refuse(const std::string& to, const std::string& reason);
    // Takes the guest out (reporting its loss when it was welcomed and `report`).
    void drop(const std::string& id, const std::string& why, bool report);
    Guest* find(const std::string& id);
    size_t welcomedCount() const;

    BrokerContext& context_;
    bool open_ = false;
    bool started_ = false;
    bool closedToNew_ = false;
    int maxClients_ = 5;
    Clock::duration goneGrace_{0};
    std::string serviceId_;
    std::string roomId_;
    std::string roomName_;
    uint64_t createdMs_ = 0;
    std::vector<Guest> guests_;
    RoomPlayerList players_;
    PeerRateBudget relayBudget_;  // per guest id
};

}  // namespace desktop
