#pragma once
// The room master's list of its clients in the order the game numbers its players, so that a
// lost client is reported by its place in the game's roster (shared by every desktop nearby host).
//
// The master is index 0. A client enters when its first message arrives (the game appends a
// player on that message); a client that goes leaves a gap only once the game has started, so
// that every seat keeps its index; before that the list closes up, as the roster does.
#include <string>
#include <vector>

namespace desktop {

class RoomPlayerList {
  public:
    // A message from this endpoint: it enters the list on its first one.
    void noteMessage(const std::string& endpointId);
    // Takes the endpoint out; answers its player index, or -1 when it never entered the list.
    int remove(const std::string& endpointId, bool started);
    // The indices of the players still present, in ascending order.
    std::vector<int> presentIndices() const;
    void clear() { slots_.clear(); }

  private:
    struct Slot {
        std::string endpointId;
        bool present = true;
    };
    std::vector<Slot> slots_;  // slot i is player index i + 1
};

}  // namespace desktop
