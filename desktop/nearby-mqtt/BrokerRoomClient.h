#pragma once
// A client's side of a room over a broker: shows its status naming the room (so that its last
// will tells the master when the broker loses it), asks to join, waits to be welcomed, then
// carries messages both ways. The master appears as "SERVER". Once joined, it sends the master
// an envelope at least every heartbeat interval and gives the room up when the master stays
// silent for the peer timeout. Only envelopes whose topic names
// this room's master are taken; the master's status emptied or naming another room means the
// room is gone.
#include <chrono>
#include <optional>
#include <string>

#include "desktop/nearby-mqtt/BrokerContext.h"

namespace desktop {

class BrokerRoomClient {
  public:
    using Clock = std::chrono::steady_clock;
    explicit BrokerRoomClient(BrokerContext& context) : context_(context) {}

    // Reports onConnectingResult once: true when welcomed; false when refused, when the room
    // goes, or when no welcome came by `deadline`.
    void join(const std::string& masterId, const std::string& roomId, const std::string& serviceId,
              Clock::time_point deadline);
    // Leaves quietly: the master is told, nothing is reported here.
    void leave();
    // The broker connection is gone: a joined room is reported lost, a join as failed.
    void lostBroker();
    // A broker took the device back after a loss: its status and the watch of the master are
    // made again, and a join still waiting asks again.
    void resumed();
    bool isJoined() const { return stage_ == Stage::JOINED; }
    bool isActive() const { return stage_ != Stage::IDLE; }
    void send(std::string_view message);

    void onEnvelope(const std::string& from, const Envelope& envelope);
    void onStatus(const std::string& from, const DeviceStatus& status);
    void tick(Clock::time_point now, Clock::duration heartbeat, Clock::duration peerTimeout);
    // As BrokerRoomHost::setGoneGrace, for the room master's status.
    void setGoneGrace(Clock::duration grace) { goneGrace_ = grace; }

  private:
    enum class Stage { IDLE, JOINING, JOINED };

    void finishJoin(bool ok, const std::string& why);
    void roomLost(const std::string& why);
    // Forgets the room; `tell` also says goodbye and withdraws this device's status.
    void reset(bool tell);

    BrokerContext& context_;
    Stage stage_ = Stage::IDLE;
    std::string masterId_;
    std::string roomId_;
    std::string serviceId_;
    Clock::time_point deadline_;
    Clock::time_point lastHeard_;
    Clock::time_point lastSent_;
    Clock::duration goneGrace_{0};
    std::optional<Clock::time_point> masterGoneSince_;
};

}  // namespace desktop
