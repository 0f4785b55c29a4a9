#pragma once
// Discovery of rooms, on the network thread: sends a probe to every target (or every broadcast
// address) each probe interval and lists the rooms whose masters answer for the same service.
// Rooms are listed in the order they were first heard, each once by room id; the list is read
// from the game's thread.
#include <mutex>
#include <string>
#include <vector>

#include "desktop/nearby/Asio.h"
#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/NearbyEventQueue.h"
#include "desktop/nearby/NearbySettings.h"

namespace desktop {

constexpr size_t MAX_FOUND_ROOMS = 64;

struct FoundRoom {
    std::string roomId;
    std::string name;
    asio::ip::tcp::endpoint master;
};

class RoomFinder {
  public:
    RoomFinder(asio::io_context& io, const NearbySettings& settings, NearbyEventQueue& events);

    // Network thread. Empties the list and starts probing; false when no socket can be opened.
    bool start(const std::string& serviceId);
    void stop();

    // Any thread.
    void clear();
    int count() const;
    // Empty strings for an index outside the list.
    std::string roomIdAt(int index) const;
    std::string roomNameAt(int index) const;
    bool find(const std::string& roomId, FoundRoom& room) const;

  private:
    void probe();
    void receive();
    void resolveTargets();
    void addRoom(const RoomAdvert& advert, const asio::ip::address& from);

    const NearbySettings& settings_;
    NearbyEventQueue& events_;
    asio::ip::udp::socket socket_;
    asio::steady_timer timer_;
    asio::ip::udp::resolver resolver_;
    std::array<char, MAX_DATAGRAM_BYTES + 1> datagram_{};
    asio::ip::udp::endpoint sender_;
    std::vector<asio::ip::udp::endpoint> targets_;
    std::string serviceId_;
    std::string probe_;
    bool running_ = false;
    uint64_t generation_ = 0;

    mutable std::mutex mutex_;
    std::vector<FoundRoom> rooms_;
};

}  // namespace desktop
