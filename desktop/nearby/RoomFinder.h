#pragma once
// Discovery of rooms, on the network thread: sends a probe to every target (or every broadcast
// address) each probe interval and lists the rooms whose masters answer for the same service.
// Rooms are listed in the order they were confirmed, each once by room id; the list is read from
// the game's thread.
//
// Adverts are untrusted datagrams, so a room is listed only once its TCP port at the advert's
// sender has taken a connection (closed again at once): an advert with a forged sender cannot
// take a place in the list. One address lists at most MAX_ROOMS_PER_ADDRESS rooms, so that one
// device cannot fill the list and hide the others. A room whose check failed is checked again
// only after ROOM_RECHECK_AFTER, so that forged adverts repeated every round cost one check each
// while a real room that missed one check still shows up.
//
// Many addresses can still advertise many rooms that take connections (a crowd of aliases on one
// machine). So a room is vouched for when its advert comes from an address this device probed
// itself (a target), or from the master of a room this device joined before in this run; other
// rooms, found by broadcast or not asked for at all, take at most MAX_UNVOUCHED_ROOMS places and
// MAX_UNVOUCHED_CHECKS checks, so that the rest always stays free for vouched rooms: however
// many unvouched adverts arrive, and in whatever order, they never keep a vouched room out. The
// list only grows during a discovery (the game reads it by index), so nothing is ever pushed out.
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/nearby/Asio.h"
#include "desktop/nearby/DiscoveryDatagram.h"
#include "desktop/nearby/NearbyEventQueue.h"
#include "desktop/nearby/NearbySettings.h"

namespace desktop {

constexpr size_t MAX_FOUND_ROOMS = 64;
constexpr size_t MAX_UNVOUCHED_ROOMS = 48;
constexpr size_t MAX_ROOMS_PER_ADDRESS = 4;
// Checks at once, and how long one may take.
constexpr size_t MAX_ROOM_CHECKS = 16;
constexpr size_t MAX_UNVOUCHED_CHECKS = 12;
// Masters of joined rooms remembered; more are forgotten, oldest first.
constexpr size_t MAX_JOINED_MASTERS = 64;
constexpr std::chrono::milliseconds ROOM_CHECK_TIMEOUT{1000};
// Rooms remembered as failed; more are forgotten, oldest first.
constexpr size_t MAX_FAILED_ROOMS = 256;
constexpr std::chrono::milliseconds ROOM_RECHECK_AFTER{3000};

struct FoundRoom {
    std::string roomId;
    std::string name;
    asio::ip::tcp::endpoint master;
    bool vouched = false;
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

    // Network thread. This device joins a room of that master: its adverts are vouched for from
    // now on, in every later discovery.
    void rememberJoined(const asio::ip::address& master);

  private:
    void probe();
    void receive();
    void resolveTargets();
    void checkRoom(const RoomAdvert& advert, const asio::ip::address& from);
    void finishCheck(const FoundRoom& room, bool reachable);
    size_t roomsFrom(const asio::ip::address& address) const;
    bool isVouchedFor(const asio::ip::address& from) const;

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
    asio::io_context& io_;
    std::vector<FoundRoom> checking_;  // network thread only
    struct FailedRoom {
        std::string roomId;
        std::chrono::steady_clock::time_point when;
    };
    std::deque<FailedRoom> failed_;                // oldest first, network thread only
    std::deque<asio::ip::address> joinedMasters_;  // oldest first, network thread only

    mutable std::mutex mutex_;
    std::vector<FoundRoom> rooms_;
};

}  // namespace desktop
