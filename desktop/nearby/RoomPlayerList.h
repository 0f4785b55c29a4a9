#pragma once
// The room master's list of its clients in the order the game numbers its players, so that a
// lost client is reported by its place in the game's roster (shared by every desktop nearby host).
//
// The master is index 0. A client enters when its first new-player message arrives (the game
// appends a player on that message, one per device); a client that goes leaves a gap only once
// the game has started, so that every seat keeps its index; before that the list closes up, as
// the roster does. Other messages before it do not make a player: a device that speaks first and
// announces itself later must not shift the places of those who joined meanwhile.
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Whether a delivery holds a new-player message the game takes: `10:{number}:{name}` with
// every field whole, as the game splits and reads it (a delivery cut into messages at ';', a
// message into fields at ':', both also at whitespace but a space, empty parts vanishing). A
// message the game drops must not make a player here, or the two lists would number the
// players differently and a lost client would be reported under another's index. A delivery
// holding a NUL byte never reaches the game (NearbyEventQueue) and makes no player either.
bool announcesPlayer(std::string_view delivery);

class RoomPlayerList {
  public:
    // A delivery from this endpoint: it enters the list on its first new-player message.
    void noteMessage(const std::string& endpointId, std::string_view message);
    // The endpoint is a player still present.
    bool contains(const std::string& endpointId) const;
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
