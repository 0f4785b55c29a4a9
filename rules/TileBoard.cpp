/*
 * Carries data between a scene's tiles and the bitboard search: pawns are read into a set, and
 * results go back as weight, backTrack and helper state. Reset the tiles between searches, since
 * mirrorSearch writes only the new destinations and leaves older marks standing.
 */
#include "rules/TileBoard.h"

namespace rules {

void linkNeighbours(Tiles tiles) {
    for (int h = 0; h < board::HOLE_COUNT && h < static_cast<int>(tiles.size()); ++h)
        for (int d = 0; d < 6; ++d) {
            const int n = NuviTile::nn[h][d];
            tiles[h]->setNeighbour(
                d, n >= 0 && n < static_cast<int>(tiles.size()) ? tiles[n] : nullptr);
        }
}

HoleSet occupiedHoles(Tiles tiles) {
    HoleSet occupied;
    for (size_t h = 0; h < tiles.size() && h < board::HOLE_COUNT; ++h)
        if (tiles[h]->getState() == TILE_PAWN) occupied |= holeBit(static_cast<int>(h));
    return occupied;
}

void resetStateTile(Tiles tiles) {
    for (NuviTile* tile : tiles) {
        tile->setBackTrack(nullptr);
        tile->setWeight(0);
        if (tile->getState() == TILE_HELPER) tile->changeState(TILE_EMPTY);
    }
}

void mirrorSearch(const MoveSearch& search, Tiles tiles) {
    forEachHole(search.destinations(), [&](int h) {
        if (h >= static_cast<int>(tiles.size())) return;
        NuviTile* tile = tiles[h];
        const int from = search.backTrack(h);
        tile->setWeight(search.weight(h));
        // A hole outside the list becomes null, which is where backTrackList stops.
        tile->setBackTrack(from >= 0 && from < static_cast<int>(tiles.size()) ? tiles[from]
                                                                              : nullptr);
        tile->changeState(TILE_HELPER);
    });
}

void setPath(std::span<NuviTile* const> path) {
    for (NuviTile* tile : path) tile->changeState(TILE_HELPER);
}

std::vector<NuviTile*> backTrackList(NuviTile* destination) {
    std::vector<NuviTile*> list;
    // The size test ends the walk even if the backTrack pointers form a loop, after at most
    // HOLE_COUNT + 1 tiles.
    for (NuviTile* t = destination; t != nullptr && list.size() <= board::HOLE_COUNT;
         t = t->getBackTrack())
        list.push_back(t);
    return list;
}

}  // namespace rules
