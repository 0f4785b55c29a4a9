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

// What the game's new-player message begins with: a joining device's first message.
constexpr std::string_view NEW_PLAYER_MESSAGE = "10:";

class RoomPlayerList {
  public:
    // A message from this endpoint: it enters the list on its first new-player message.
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
