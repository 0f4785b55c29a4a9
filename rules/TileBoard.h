#pragma once
// The bridge between the rules and a play scene's 121 NuviTile records (list index = hole).
// The scene's board is the shown truth (TILE_PAWN where pawns stand); the search runs on a
// bitboard read from it and its results are written back into the records' scratch fields.
#include <span>
#include <vector>

#include "board/NuviTile.h"
#include "rules/HoleSet.h"
#include "rules/MoveSearch.h"

namespace rules {

using Tiles = std::span<NuviTile* const>;

// Sets every tile's neighbours from NuviTile::nn (null where a step leaves the board).
void linkNeighbours(Tiles tiles);

// The holes whose tile is TILE_PAWN.
HoleSet occupiedHoles(Tiles tiles);

// For every hole: backTrack null, weight 0, TILE_HELPER back to TILE_EMPTY. TILE_PAWN holes keep
// their state. (The scene also clears its helper-found flag.)
void resetStateTile(Tiles tiles);

// Marks the search's destinations TILE_HELPER with their weight and backTrack.
void mirrorSearch(const MoveSearch& search, Tiles tiles);

// Marks every tile of the list TILE_HELPER: the path of the move being animated.
void setPath(std::span<NuviTile* const> path);

// The path list of a move: destination first, following backTrack to the start.
std::vector<NuviTile*> backTrackList(NuviTile* destination);

}  // namespace rules
