#pragma once
// NuviTile: the record of one hole of the star in a running game, and the board tables.
//
// The record is plain data plus two non-owning sprite pointers. board/ links no engine: the play
// scene makes the hole picture and its red destination marker through the resource factory,
// attaches them with attachSprites(), and installs one function (setHelperVisibilityHook) that
// shows or hides a marker sprite. Until then the record still tracks whether its marker is shown
// (isHelperShown), which is all the rules and the tests need. What needs the engine stays with the
// scene: the touch box and removal of a hole are those of getBase(), the sprite the scene made.
//
// Tables (hole numbers are 0..120, row by row from the top, left to right):
//   NuviTile::nn[hole][direction]    neighbour in that NEIGHBOUR direction, -1 off the board
//   NuviTile::idPosStart[point][i]   the ten holes of star point 0..5 (clockwise from the top),
//                                    tip first; levels are indices 0 | 1-2 | 3-5 | 6-9
//   NuviTile::tPos[hole]             the hole's position in the 1366-wide design frame
//   NuviTile::jmlTile                121
#include <array>
#include <cstdint>

#include "board/BoardGeometry.h"
#include "board/HolePositions.h"

namespace engine {
class Sprite;
}

// Hole states. 1111 lies between them and is never used by the game.
enum STATE_TILE : int32_t {
    TILE_EMPTY = 1110,
    TILE_HELPER = 1112,
    TILE_PAWN = 1113,
};

// The six directions, clockwise from the upper left.
enum NEIGHBOUR : int32_t {
    TOP_LEFT = 0,
    TOP_RIGHT = 1,
    RIGHT = 2,
    BOTTOM_RIGHT = 3,
    BOTTOM_LEFT = 4,
    LEFT = 5,
};

namespace board {

constexpr std::array<std::array<int32_t, 6>, HOLE_COUNT> makeNeighbourTable() {
    std::array<std::array<int32_t, 6>, HOLE_COUNT> table{};
    for (int h = 0; h < HOLE_COUNT; ++h)
        for (int d = 0; d < 6; ++d) table[h][d] = stepFrom(h, d);
    return table;
}

}  // namespace board

class NuviTile {
  public:
    static constexpr int32_t jmlTile = board::HOLE_COUNT;
    static constexpr std::array<std::array<int32_t, 6>, board::HOLE_COUNT> nn =
        board::makeNeighbourTable();
    static constexpr int32_t idPosStart[6][10] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        {22, 21, 34, 20, 33, 45, 19, 32, 44, 55},
        {110, 97, 109, 85, 96, 108, 74, 84, 95, 107},
        {120, 118, 119, 115, 116, 117, 111, 112, 113, 114},
        {98, 86, 99, 75, 87, 100, 65, 76, 88, 101},
        {10, 23, 11, 35, 24, 12, 46, 36, 25, 13},
    };
    static constexpr std::array<TilePos, board::HOLE_COUNT> tPos = board::makeHolePositions();

    // Shows (true) or hides (false) a marker sprite; installed once by the engine side.
    using HelperVisibilityHook = void (*)(engine::Sprite* helper, bool shown);
    static void setHelperVisibilityHook(HelperVisibilityHook hook);

    NuviTile() = default;
    explicit NuviTile(int32_t idx) : idx(idx) {}

    // A record for hole idx at the given layout position, with no sprites yet.
    static NuviTile create(int32_t idx, TilePos position);

    // Hands the record the hole picture and its marker (both owned by the scene graph).
    void attachSprites(engine::Sprite* baseSprite, engine::Sprite* helperSprite);

    // TILE_EMPTY and TILE_PAWN hide the marker, TILE_HELPER shows it, any other value leaves
    // it as it is; the value is stored in every case.
    void changeState(int32_t newState);
    STATE_TILE getState() const { return state; }

    // Shows or hides the marker without changing the state.
    void setHelperEnabled(bool shown);
    bool isHelperShown() const { return helperShown; }

    NuviTile* getNeighbour(int direction) const;
    // A direction of 6 or more (or below 0) is ignored.
    void setNeighbour(int direction, NuviTile* tile);

    int32_t getWeight() const { return weight; }
    void setWeight(int32_t w) { weight = w; }
    NuviTile* getBackTrack() const { return backTrack; }
    void setBackTrack(NuviTile* tile) { backTrack = tile; }

    int32_t getIdx() const { return idx; }
    void setIdx(int32_t i) { idx = i; }
    engine::Sprite* getBase() const { return base; }
    engine::Sprite* getHelper() const { return helper; }
    // Where the hole picture stands (fixed once the board is built).
    TilePos getPosition() const { return position; }

  private:
    STATE_TILE state = TILE_EMPTY;
    int32_t idx = -1;
    engine::Sprite* base = nullptr;
    engine::Sprite* helper = nullptr;
    std::array<NuviTile*, 6> neighbours{};
    int32_t weight = 0;
    NuviTile* backTrack = nullptr;

    TilePos position{0.0f, 0.0f};
    bool helperShown = false;
};
