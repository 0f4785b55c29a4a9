#pragma once
// The rooms a device looking for rooms lists, however many the broker holds: at most `capacity`
// of them, the newest first. "Newest" is what this device can check: the order in which it first
// saw each room, never the creation time a room's status claims (a status that claims the far
// future would otherwise stay first on every device). Rooms it saw in an earlier search keep
// their age (the last FIRST_SEEN_MEMORY rooms are remembered); a burst of rooms it never saw is
// taken in the order the broker sends them, which is the order the broker kept them in.
//
// Subscribing to every device's status brings the broker's retained announcements in one burst
// and live changes after it. During the burst the directory keeps only the `capacity` newest open
// rooms (memory stays bounded with 10,000 announcements); when the burst is over (finishBurst) it
// lists them newest first. Rooms announced later are appended while there is room. A listed
// entry never moves: the game reads the list by index while it grows. A room withdrawn after it
// was listed stays in its place but is no longer joinable.
//
// A room withdrawn during the burst leaves the list one short when an older one had already been
// let go for it: the price of bounded memory, and the next search lists it again.
//
// One room per master: the master's client id keys it. Not thread-safe; the owner locks.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "desktop/nearby-mqtt/BrokerWire.h"

namespace desktop {

// As many as the LAN component lists.
constexpr size_t MAX_LISTED_ROOMS = 64;
constexpr size_t FIRST_SEEN_MEMORY = 4096;

struct ListedRoom {
    std::string masterId;
    std::string roomId;
    std::string name;
    uint64_t createdMs = 0;  // as the status claims: shown to nobody, ordered by nothing
    uint64_t seen = 0;       // when this device first saw it: larger is newer
    bool open = true;
};

class RoomDirectory {
  public:
    explicit RoomDirectory(size_t capacity = MAX_LISTED_ROOMS) : capacity_(capacity) {}

    // Empties the list and starts collecting a burst of rooms of this service.
    void start(const std::string& serviceId);
    void stop() { running_ = false; }
    bool running() const { return running_; }
    // A status read from `masterId`'s topic; what is not an open room of this service withdraws
    // that master's room.
    void note(const std::string& masterId, const DeviceStatus& status);
    // The retained burst is over: the newest rooms collected are listed, newest first.
    void finishBurst();
    bool collecting() const { return running_ && collecting_; }

    size_t count() const { return listed_.size(); }
    // nullptr outside the list.
    const ListedRoom* at(size_t index) const;
    const ListedRoom* find(const std::string& roomId) const;

  private:
    void keepNewest(const std::string& masterId, const DeviceStatus& status);
    ListedRoom entry(const std::string& masterId, const DeviceStatus& status);

    // When each room (master and room id) was first seen, bounded.
    uint64_t clock_ = 0;
    std::map<std::string, uint64_t> seenAt_;
    std::map<uint64_t, std::string> bySeen_;

    size_t capacity_;
    std::string serviceId_;
    bool running_ = false;
    bool collecting_ = false;
    // During the burst: the newest rooms so far by master id (at most capacity_).
    std::map<std::string, ListedRoom> burst_;
    std::vector<ListedRoom> listed_;
};

}  // namespace desktop
