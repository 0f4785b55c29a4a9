#pragma once
// A client's side of a room, on the network thread: connects to the room master, says hello,
// waits to be welcomed, then carries messages both ways. The master appears as "SERVER".
#include <memory>
#include <string>

#include "desktop/nearby/Asio.h"
#include "desktop/nearby/FramedConnection.h"
#include "desktop/nearby/NearbyEventQueue.h"
#include "desktop/nearby/NearbySettings.h"

namespace desktop {

class RoomClient {
  public:
    RoomClient(asio::io_context& io, const NearbySettings& settings, NearbyEventQueue& events);

    // Reports onConnectingResult once: true when welcomed, false when refused, unreachable or
    // not welcomed within the connect timeout.
    void join(const asio::ip::tcp::endpoint& master, const std::string& serviceId,
              uint64_t session);
    // Leaves quietly (the master sees this device go).
    void leave();
    bool isJoined() const { return stage_ == Stage::JOINED; }
    void send(std::string_view message);
    void heartbeat(FramedConnection::Clock::time_point now);

  private:
    enum class Stage { IDLE, CONNECTING, HANDSHAKE, JOINED };

    void onFrame(uint64_t generation, Frame&& frame);
    void onLost(uint64_t generation, const std::string& why);
    void finishJoin(bool ok, const std::string& why);
    void push(NearbyEvent event);

    asio::io_context& io_;
    const NearbySettings& settings_;
    NearbyEventQueue& events_;
    asio::steady_timer deadline_;
    std::shared_ptr<asio::ip::tcp::socket> connecting_;
    std::shared_ptr<FramedConnection> link_;
    Stage stage_ = Stage::IDLE;
    uint64_t session_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace desktop
