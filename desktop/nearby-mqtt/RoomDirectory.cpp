/*
 * Turns a stream of device statuses into a bounded room list in two phases. From start() to
 * finishBurst(), note() gathers rooms in burst_ through keepNewest(); after that it edits listed_
 * directly. Both phases build rooms with entry(), whose first-seen numbers survive start(), so the
 * ranking spans searches.
 */
#include "desktop/nearby-mqtt/RoomDirectory.h"

#include <algorithm>

namespace desktop {

namespace {

// Seen later first; no two rooms share a moment.
bool newer(const ListedRoom& a, const ListedRoom& b) {
    return a.seen > b.seen;
}

}  // namespace

void RoomDirectory::start(const std::string& serviceId) {
    serviceId_ = serviceId;
    running_ = true;
    collecting_ = true;
    burst_.clear();
    listed_.clear();
}

void RoomDirectory::note(const std::string& masterId, const DeviceStatus& status) {
    if (!running_) return;
    bool open = status.kind == DeviceStatus::Kind::ROOM && status.serviceId == serviceId_;
    if (collecting_) {
        if (open) {
            keepNewest(masterId, status);
        } else {
            burst_.erase(masterId);
        }
        return;
    }
    auto listed = std::find_if(listed_.begin(), listed_.end(),
                               [&](const ListedRoom& r) { return r.masterId == masterId; });
    if (listed != listed_.end()) {
        // Still the same room: nothing changes. Another room of that master, or none: the old
        // one is gone; a new one joins the end like any room announced now.
        if (open && status.roomId == listed->roomId) return;
        listed->open = false;
        listed->masterId.clear();  // its master's next room is a new entry
        if (!open) return;
    }
    // Withdrawn entries still take up places here. A room turned away by a full list gets no
    // first-seen number, since entry() is not called for it.
    if (open && listed_.size() < capacity_) listed_.push_back(entry(masterId, status));
}

ListedRoom RoomDirectory::entry(const std::string& masterId, const DeviceStatus& status) {
    std::string key = masterId + "\n" + status.roomId;
    auto known = seenAt_.find(key);
    uint64_t seen = 0;
    if (known != seenAt_.end()) {
        seen = known->second;
    } else {
        seen = ++clock_;
        seenAt_.emplace(key, seen);
        bySeen_.emplace(seen, key);
        // The number just added is the largest, so begin() is the room first seen longest ago.
        // seenAt_ is erased first because its key is read from bySeen_.
        if (bySeen_.size() > FIRST_SEEN_MEMORY) {
            seenAt_.erase(bySeen_.begin()->second);
            bySeen_.erase(bySeen_.begin());
        }
    }
    return {masterId, status.roomId, status.name, status.createdMs, seen, true};
}

void RoomDirectory::keepNewest(const std::string& masterId, const DeviceStatus& status) {
    ListedRoom room = entry(masterId, status);
    burst_.erase(masterId);
    if (burst_.size() >= capacity_) {
        // With newer as the ordering, the maximum is the smallest seen. At capacity 4 holding 3,
        // 5, 6 and 9, a room with 7 replaces 3, while one with 2 is dropped.
        auto oldest = std::max_element(
            burst_.begin(), burst_.end(),
            [](const auto& a, const auto& b) { return newer(a.second, b.second); });
        if (!newer(room, oldest->second)) return;
        burst_.erase(oldest);
    }
    burst_.emplace(masterId, std::move(room));
}

void RoomDirectory::finishBurst() {
    // A second call must stop here: burst_ is empty by then and listed_ would be wiped.
    if (!collecting()) return;
    collecting_ = false;
    listed_.clear();
    for (auto& [id, room] : burst_) listed_.push_back(std::move(room));
    burst_.clear();
    std::sort(listed_.begin(), listed_.end(), newer);
}

// The pointer goes into listed_ and holds only until the next start(), finishBurst() or append in
// note().
const ListedRoom* RoomDirectory::at(size_t index) const {
    return index < listed_.size() ? &listed_[index] : nullptr;
}

const ListedRoom* RoomDirectory::find(const std::string& roomId) const {
    for (const ListedRoom& room : listed_) {
        if (room.roomId == roomId) return &room;
    }
    return nullptr;
}

}  // namespace desktop
